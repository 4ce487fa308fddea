#include "platform/graphics/GraphicsContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics/ColorList.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelLayout.h"

namespace Native {

namespace {

// The drawing library refuses larger surfaces.
constexpr int kMaxPixels = 32767;

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  PixelRect Intersect(const PixelRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
};

bool Finite(const AffineTransform& t) {
  return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
         std::isfinite(t.tx) && std::isfinite(t.ty);
}

bool Invertible(const AffineTransform& t) {
  if (!Finite(t)) return false;
  const double det = t.a * t.d - t.b * t.c;
  return std::isfinite(det) && std::fabs(det) > 1e-12;
}

AffineTransform Inverse(const AffineTransform& t) {
  const double det = t.a * t.d - t.b * t.c;
  AffineTransform r;
  r.a = t.d / det;
  r.b = -t.b / det;
  r.c = -t.c / det;
  r.d = t.a / det;
  r.tx = -(r.a * t.tx + r.c * t.ty);
  r.ty = -(r.b * t.tx + r.d * t.ty);
  return r;
}

bool Integral(double v) { return std::fabs(v - std::round(v)) < 1e-6; }

Rect Normalized(const Rect& r) {
  Rect n = r;
  if (n.size.width < 0) {
    n.origin.x += n.size.width;
    n.size.width = -n.size.width;
  }
  if (n.size.height < 0) {
    n.origin.y += n.size.height;
    n.size.height = -n.size.height;
  }
  return n;
}

bool Usable(const Rect& r) {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
}

double Clamp01(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

Color Clamped(const Color& c) { return {Clamp01(c.red), Clamp01(c.green), Clamp01(c.blue), Clamp01(c.alpha)}; }

struct State {
  AffineTransform ctm;
  Color fill = Color::Black();
  Color stroke = Color::Black();
  double lineWidth = 1;
  double dashPhase = 0;
  std::vector<double> dash;
  int blend = kBlendNormal;
  bool antialias = true;
  std::shared_ptr<const Font> font;
  Size patternPhase;
  // The clip as whole device pixels when every clip so far was such rectangles.
  bool clipKnown = true;
  std::vector<PixelRect> clip;
};

struct CurrentContexts {
  std::shared_ptr<GraphicsContext> current;
  std::vector<std::shared_ptr<GraphicsContext>> saved;
};

CurrentContexts& Currents() {
  static CurrentContexts c;
  return c;
}

}  // namespace

struct GraphicsContext::Impl {
  int widthPoints = 0, heightPoints = 0;
  double scale = 1;
  int pixelWidth = 0, pixelHeight = 0;
  bool flipped = false;
  // Over caller memory:
  PixelLayout::Kind kind = PixelLayout::Kind::Invalid;
  unsigned char* data = nullptr;
  std::size_t bytesPerRow = 0;
  int bitsPerComponent = 8, bitsPerPixel = 32;
  ColorSpace space = ColorSpace::RGB;
  AlphaInfo alpha = AlphaInfo::PremultipliedFirst;

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  State state;
  std::vector<State> stack;
  // The last solid colour worked out for direct fills, and its word.
  bool probeValid = false;
  Color probeColor;
  int probeBlend = -1;
  std::uint32_t probeWord = 0;
  std::vector<std::uint32_t> row;
  std::function<void()> flush;

  bool Bitmap() const { return data != nullptr; }
  PixelRect Bounds() const { return {0, 0, pixelWidth, pixelHeight}; }

  // Base space (points, y up) to device pixels (y down).
  AffineTransform Base() const { return {scale, 0, 0, -scale, 0, scale * heightPoints}; }
  AffineTransform Device() const { return Base().After(state.ctm); }

  void SetMatrix(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_set_matrix(cr, &m);
  }

  PixelRect ClipExtents() {
    cairo_identity_matrix(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    PixelRect r{int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2))};
    return r.Intersect(Bounds());
  }

  static PixelRect RoundOut(const Rect& r) {
    auto lo = [](double v) { return int(std::clamp(std::floor(v), -1.0e9, 1.0e9)); };
    auto hi = [](double v) { return int(std::clamp(std::ceil(v), -1.0e9, 1.0e9)); };
    return {lo(r.origin.x), lo(r.origin.y), hi(r.origin.x + r.size.width), hi(r.origin.y + r.size.height)};
  }

  unsigned char* PixelAddress(int x, int y) const {
    return data + std::size_t(y) * bytesPerRow + std::size_t(x) * std::size_t(PixelLayout::BytesPerPixel(kind));
  }

  std::uint32_t* SurfaceRow(int y) const {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                            std::size_t(y) * std::size_t(cairo_image_surface_get_stride(surface)));
  }

  void SyncIn(const PixelRect& area) {
    if (!Bitmap() || area.Empty()) return;
    cairo_surface_flush(surface);
    for (int y = area.top; y < area.bottom; ++y)
      PixelLayout::ToWords(kind, PixelAddress(area.left, y), SurfaceRow(y) + area.left, area.right - area.left);
    cairo_surface_mark_dirty_rectangle(surface, area.left, area.top, area.right - area.left, area.bottom - area.top);
  }

  void SyncOut(const PixelRect& area) {
    if (!Bitmap() || area.Empty()) return;
    cairo_surface_flush(surface);
    for (int y = area.top; y < area.bottom; ++y)
      PixelLayout::FromWords(kind, SurfaceRow(y) + area.left, PixelAddress(area.left, y), area.right - area.left);
  }

  void SetOperator(int blend) {
    switch (blend) {
      case kBlendCopy: cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE); break;
      case kBlendInvert: cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE); break;
      default: cairo_set_operator(cr, CAIRO_OPERATOR_OVER); break;
    }
  }

  void SetSource(const Color& c, int blend) {
    if (blend == kBlendInvert) {
      cairo_set_source_rgba(cr, 1, 1, 1, 1);
      return;
    }
    const Color k = Clamped(c);
    cairo_set_source_rgba(cr, k.red, k.green, k.blue, k.alpha);
  }

  // The word a solid fill leaves on every pixel it covers whatever was there,
  // worked out by the drawing library itself so that both paths agree.
  std::uint32_t SolidWord(const Color& c, int blend) {
    if (probeValid && probeColor == c && probeBlend == blend) return probeWord;
    cairo_surface_t* one =
        cairo_image_surface_create(PixelLayout::HasAlpha(kind) ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* p = cairo_create(one);
    cairo_set_operator(p, blend == kBlendCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    const Color k = Clamped(c);
    cairo_set_source_rgba(p, k.red, k.green, k.blue, k.alpha);
    cairo_paint(p);
    cairo_destroy(p);
    cairo_surface_flush(one);
    probeWord = *reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(one));
    cairo_surface_destroy(one);
    probeValid = true;
    probeColor = c;
    probeBlend = blend;
    return probeWord;
  }

  // A fill that replaces whole pixels in caller memory without the round trip.
  bool DirectFill(const Rect& deviceRect) {
    if (!Bitmap() || !state.clipKnown || !state.antialias) return false;
    const int blend = state.blend;
    if (!(blend == kBlendCopy || (blend == kBlendNormal && Clamp01(state.fill.alpha) == 1.0))) return false;
    const double x1 = deviceRect.origin.x, y1 = deviceRect.origin.y;
    const double x2 = x1 + deviceRect.size.width, y2 = y1 + deviceRect.size.height;
    if (!Integral(x1) || !Integral(y1) || !Integral(x2) || !Integral(y2)) return false;
    const PixelRect fill = PixelRect{int(std::round(x1)), int(std::round(y1)), int(std::round(x2)),
                                     int(std::round(y2))}.Intersect(Bounds());
    const std::uint32_t word = SolidWord(state.fill, blend);
    const int bpp = PixelLayout::BytesPerPixel(kind);
    for (const PixelRect& c : state.clip) {
      const PixelRect area = fill.Intersect(c);
      if (area.Empty()) continue;
      const int n = area.right - area.left;
      if (int(row.size()) < n) row.resize(n);
      std::fill_n(row.data(), n, word);
      unsigned char* first = PixelAddress(area.left, area.top);
      if (kind == PixelLayout::Kind::Gray16 || kind == PixelLayout::Kind::XRGB555) {
        for (int y = area.top; y < area.bottom; ++y) PixelLayout::FromWords(kind, row.data(), PixelAddress(area.left, y), n);
        continue;
      }
      PixelLayout::FromWords(kind, row.data(), first, n);
      for (int y = area.top + 1; y < area.bottom; ++y)
        std::memcpy(PixelAddress(area.left, y), first, std::size_t(n) * std::size_t(bpp));
    }
    return true;
  }
};

Rect AffineTransform::ApplyToRect(const Rect& r) const {
  const Point p[4] = {Apply(r.origin), Apply({r.origin.x + r.size.width, r.origin.y}),
                      Apply({r.origin.x, r.origin.y + r.size.height}),
                      Apply({r.origin.x + r.size.width, r.origin.y + r.size.height})};
  double x1 = p[0].x, x2 = p[0].x, y1 = p[0].y, y2 = p[0].y;
  for (const Point& q : p) {
    x1 = std::min(x1, q.x);
    x2 = std::max(x2, q.x);
    y1 = std::min(y1, q.y);
    y2 = std::max(y2, q.y);
  }
  return {{x1, y1}, {x2 - x1, y2 - y1}};
}

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GraphicsContext::~GraphicsContext() {
  if (impl_->cr) cairo_destroy(impl_->cr);
  if (impl_->surface) cairo_surface_destroy(impl_->surface);
}

std::shared_ptr<GraphicsContext> GraphicsContext::MakeBitmap(void* data, std::size_t byteCount, int width,
                                                             int height, int bitsPerComponent, int bitsPerPixel,
                                                             std::size_t bytesPerRow, ColorSpace space,
                                                             AlphaInfo alpha) {
  const PixelLayout::Kind kind = PixelLayout::ForContext(bitsPerComponent, bitsPerPixel, space, alpha);
  if (!data || kind == PixelLayout::Kind::Invalid || width > kMaxPixels || height > kMaxPixels) return nullptr;
  if (!PixelLayout::Fits(kind, byteCount, width, height, bytesPerRow)) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(
      PixelLayout::HasAlpha(kind) ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->widthPoints = impl->pixelWidth = width;
  impl->heightPoints = impl->pixelHeight = height;
  impl->kind = kind;
  impl->data = static_cast<unsigned char*>(data);
  impl->bytesPerRow = bytesPerRow;
  impl->bitsPerComponent = bitsPerComponent;
  impl->bitsPerPixel = bitsPerPixel;
  impl->space = space;
  impl->alpha = alpha;
  impl->surface = surface;
  impl->cr = cairo_create(surface);
  impl->state.clip = {impl->Bounds()};
  return std::shared_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

std::shared_ptr<GraphicsContext> GraphicsContext::MakeSurface(int widthPoints, int heightPoints, double backingScale,
                                                              bool flipped) {
  if (widthPoints <= 0 || heightPoints <= 0 || !std::isfinite(backingScale) || backingScale <= 0) return nullptr;
  const double pw = std::ceil(widthPoints * backingScale - 1e-9), ph = std::ceil(heightPoints * backingScale - 1e-9);
  if (pw > kMaxPixels || ph > kMaxPixels) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pw), int(ph));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->widthPoints = widthPoints;
  impl->heightPoints = heightPoints;
  impl->scale = backingScale;
  impl->pixelWidth = int(pw);
  impl->pixelHeight = int(ph);
  impl->kind = PixelLayout::Kind::ARGBPremultiplied;
  impl->surface = surface;
  impl->cr = cairo_create(surface);
  impl->state.clip = {impl->Bounds()};
  impl->flipped = flipped;
  if (flipped) impl->state.ctm = {1, 0, 0, -1, 0, double(heightPoints)};
  return std::shared_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

std::shared_ptr<GraphicsContext> GraphicsContext::Current() { return Currents().current; }

void GraphicsContext::SetCurrent(std::shared_ptr<GraphicsContext> context) { Currents().current = std::move(context); }

void GraphicsContext::SaveCurrent() { Currents().saved.push_back(Currents().current); }

void GraphicsContext::RestoreCurrent() {
  auto& c = Currents();
  if (c.saved.empty()) return;
  c.current = std::move(c.saved.back());
  c.saved.pop_back();
}

int GraphicsContext::Width() const { return impl_->widthPoints; }
int GraphicsContext::Height() const { return impl_->heightPoints; }
double GraphicsContext::BackingScale() const { return impl_->scale; }
int GraphicsContext::PixelWidth() const { return impl_->pixelWidth; }
int GraphicsContext::PixelHeight() const { return impl_->pixelHeight; }
bool GraphicsContext::IsFlipped() const { return impl_->flipped; }
void GraphicsContext::SetFlipped(bool flipped) { impl_->flipped = flipped; }
bool GraphicsContext::IsBitmap() const { return impl_->Bitmap(); }

void GraphicsContext::SaveGState() {
  impl_->stack.push_back(impl_->state);
  cairo_save(impl_->cr);
}

void GraphicsContext::RestoreGState() {
  if (impl_->stack.empty()) return;
  impl_->state = std::move(impl_->stack.back());
  impl_->stack.pop_back();
  cairo_restore(impl_->cr);
}

int GraphicsContext::GStateDepth() const { return int(impl_->stack.size()); }

AffineTransform GraphicsContext::GetCTM() const { return impl_->state.ctm; }

void GraphicsContext::TranslateCTM(double dx, double dy) {
  impl_->state.ctm = impl_->state.ctm.After(AffineTransform{1, 0, 0, 1, dx, dy});
}

void GraphicsContext::ScaleCTM(double sx, double sy) { ConcatCTM({sx, 0, 0, sy, 0, 0}); }

void GraphicsContext::ConcatCTM(const AffineTransform& t) { impl_->state.ctm = impl_->state.ctm.After(t); }

AffineTransform GraphicsContext::GetUserSpaceToDeviceSpaceTransform() const {
  const double s = impl_->scale;
  return AffineTransform{s, 0, 0, s, 0, 0}.After(impl_->state.ctm);
}

Rect GraphicsContext::ConvertRectToDeviceSpace(const Rect& r) const {
  return GetUserSpaceToDeviceSpaceTransform().ApplyToRect(r);
}

void GraphicsContext::ClipToRects(const Rect* rects, std::size_t count) {
  Impl& m = *impl_;
  State& s = m.state;
  const AffineTransform dev = m.Device();
  std::vector<Rect> usable;
  for (std::size_t i = 0; i < count && rects; ++i) {
    const Rect n = Normalized(rects[i]);
    if (Usable(n)) usable.push_back(n);
  }
  if (!Invertible(dev) || usable.empty()) {
    cairo_identity_matrix(m.cr);
    cairo_new_path(m.cr);
    cairo_rectangle(m.cr, 0, 0, 0, 0);
    cairo_clip(m.cr);
    s.clipKnown = true;
    s.clip.clear();
    return;
  }
  if (s.clipKnown) {
    std::vector<PixelRect> added;
    bool whole = dev.b == 0 && dev.c == 0;
    for (const Rect& r : usable) {
      if (!whole) break;
      const Rect d = dev.ApplyToRect(r);
      const double x2 = d.origin.x + d.size.width, y2 = d.origin.y + d.size.height;
      if (!Integral(d.origin.x) || !Integral(d.origin.y) || !Integral(x2) || !Integral(y2)) {
        whole = false;
        break;
      }
      added.push_back(Impl::RoundOut({{std::round(d.origin.x), std::round(d.origin.y)},
                                      {std::round(x2) - std::round(d.origin.x), std::round(y2) - std::round(d.origin.y)}}));
    }
    std::vector<PixelRect> next;
    if (whole) {
      for (const PixelRect& a : s.clip)
        for (const PixelRect& b : added) {
          const PixelRect c = a.Intersect(b);
          if (!c.Empty()) next.push_back(c);
        }
    }
    if (whole && next.size() <= 256) {
      s.clip = std::move(next);
    } else {
      s.clipKnown = false;
      s.clip.clear();
    }
  }
  m.SetMatrix(dev);
  cairo_new_path(m.cr);
  for (const Rect& r : usable) cairo_rectangle(m.cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
  cairo_set_fill_rule(m.cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(m.cr);
}

Rect GraphicsContext::GetClipBoundingBox() const {
  Impl& m = *impl_;
  const PixelRect c = m.ClipExtents();
  const AffineTransform dev = m.Device();
  if (c.Empty() || !Invertible(dev)) return {};
  return Inverse(dev).ApplyToRect(
      {{double(c.left), double(c.top)}, {double(c.right - c.left), double(c.bottom - c.top)}});
}

void GraphicsContext::SetFillColor(const Color& c) { impl_->state.fill = c; }
Color GraphicsContext::GetFillColor() const { return impl_->state.fill; }
void GraphicsContext::SetStrokeColor(const Color& c) { impl_->state.stroke = c; }
Color GraphicsContext::GetStrokeColor() const { return impl_->state.stroke; }
void GraphicsContext::SetLineWidth(double width) { impl_->state.lineWidth = width; }
double GraphicsContext::GetLineWidth() const { return impl_->state.lineWidth; }

void GraphicsContext::SetLineDash(double phase, const double* lengths, std::size_t count) {
  impl_->state.dashPhase = phase;
  impl_->state.dash.assign(lengths, lengths ? lengths + count : lengths);
}

double GraphicsContext::GetLineDashPhase() const { return impl_->state.dashPhase; }
std::vector<double> GraphicsContext::GetLineDash() const { return impl_->state.dash; }
void GraphicsContext::SetBlendMode(int mode) { impl_->state.blend = mode; }
int GraphicsContext::GetBlendMode() const { return impl_->state.blend; }
void GraphicsContext::SetShouldAntialias(bool on) { impl_->state.antialias = on; }
bool GraphicsContext::GetShouldAntialias() const { return impl_->state.antialias; }
void GraphicsContext::SetFont(std::shared_ptr<const Font> font) { impl_->state.font = std::move(font); }
std::shared_ptr<const Font> GraphicsContext::GetFont() const { return impl_->state.font; }
void GraphicsContext::SetPatternPhase(Size phase) { impl_->state.patternPhase = phase; }
Size GraphicsContext::GetPatternPhase() const { return impl_->state.patternPhase; }

void GraphicsContext::ApplyThemeBackground(const Rect&, unsigned int, unsigned int kind) {
  const char* key = nullptr;
  if (kind == 1 || kind == 2 || kind == 5) key = "windowBackgroundColor";
  if (kind == 3 || kind == 4 || kind == 6) key = "windowFrameColor";
  if (!key) return;
  const ColorList* list = ColorList::Named("System");
  if (!list) return;
  if (auto c = list->ColorWithKey(key)) SetFillColor(*c);
}

void GraphicsContext::FillRect(const Rect& r) {
  Impl& m = *impl_;
  const AffineTransform dev = m.Device();
  const Rect n = Normalized(r);
  if (!Invertible(dev) || !Usable(n)) return;
  const Rect d = dev.ApplyToRect(n);
  const PixelRect area = Impl::RoundOut(d).Intersect(m.ClipExtents());
  if (area.Empty()) return;
  if (dev.b == 0 && dev.c == 0 && m.DirectFill(d)) return;
  m.SyncIn(area);
  m.SetMatrix(dev);
  m.SetOperator(m.state.blend);
  m.SetSource(m.state.fill, m.state.blend);
  cairo_set_antialias(m.cr, m.state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_new_path(m.cr);
  cairo_rectangle(m.cr, n.origin.x, n.origin.y, n.size.width, n.size.height);
  cairo_fill(m.cr);
  m.SyncOut(area);
}

void GraphicsContext::Flush() {
  cairo_surface_flush(impl_->surface);
  if (impl_->flush) impl_->flush();
}

void GraphicsContext::SetFlushHandler(std::function<void()> handler) { impl_->flush = std::move(handler); }

std::shared_ptr<Image> GraphicsContext::CreateImage() const {
  Impl& m = *impl_;
  if (m.Bitmap()) {
    const std::size_t bytes = m.bytesPerRow * std::size_t(m.pixelHeight);
    auto copy = std::make_shared<std::vector<unsigned char>>(m.data, m.data + bytes);
    return Image::Adopt(copy, copy->data(), m.pixelWidth, m.pixelHeight, m.bitsPerComponent, m.bitsPerPixel,
                        m.bytesPerRow, m.space, m.alpha);
  }
  cairo_surface_flush(m.surface);
  const std::size_t rowBytes = std::size_t(m.pixelWidth) * 4;
  auto copy = std::make_shared<std::vector<unsigned char>>(rowBytes * std::size_t(m.pixelHeight));
  for (int y = 0; y < m.pixelHeight; ++y)
    PixelLayout::FromWords(PixelLayout::Kind::ARGBPremultiplied, m.SurfaceRow(y), copy->data() + rowBytes * y,
                           m.pixelWidth);
  return Image::Adopt(copy, copy->data(), m.pixelWidth, m.pixelHeight, 8, 32, rowBytes, ColorSpace::RGB,
                      AlphaInfo::PremultipliedFirst);
}

const std::uint32_t* GraphicsContext::SurfacePixels() const {
  if (impl_->Bitmap()) return nullptr;
  cairo_surface_flush(impl_->surface);
  return impl_->SurfaceRow(0);
}

std::size_t GraphicsContext::SurfaceStride() const {
  return impl_->Bitmap() ? 0 : std::size_t(cairo_image_surface_get_stride(impl_->surface));
}

std::uint32_t GraphicsContext::PixelAt(int x, int y) const {
  Impl& m = *impl_;
  if (x < 0 || y < 0 || x >= m.pixelWidth || y >= m.pixelHeight) return 0;
  if (m.Bitmap()) return PixelLayout::Read(m.kind, m.PixelAddress(x, y));
  cairo_surface_flush(m.surface);
  return m.SurfaceRow(y)[x];
}

}  // namespace Native
