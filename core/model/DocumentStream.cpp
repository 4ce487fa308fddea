/*
 * Saves a document's planes, measurements and tick distances as a plain sequence of values and
 * rebuilds them from it. DocumentToStream writes the groups with their planes, then a marker and a
 * second section whose entries match the groups by position. ReadRecord takes the values back in
 * that same order, so a change to one side needs the same change on the other. Planes name their
 * parents by id, which is why a parent is written before its children. DocumentFromStream empties
 * the document first, and empties it again when a reader throws because of a damaged record.
 */
#include "core/model/DocumentStream.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MeasurePointProjection.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/RecordReader.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/VanishPointData.h"
#include "core/model/VanishRay.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"
#include "core/tools/SurfacesModeManager.h"

#include <array>
#include <cmath>
#include <ios>
#include <istream>
#include <limits>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

namespace Tavolin {

namespace {

constexpr unsigned kVersion101 = 101;
constexpr unsigned kVersion202 = 202;
constexpr unsigned kVersion203 = 203;
constexpr unsigned kSectionMarker = 201;
// A marker of 200 brings the full tick distances and the measurements; from 201 on, the
// measure-tick settings follow as well.
constexpr unsigned kFirstMarker = 200;
constexpr unsigned kLastMarker = 999;
constexpr unsigned kMarkerWithMeasureTicks = 201;

// The fewest values each record form takes, for the count checks.
constexpr unsigned kRayValues = 9;
constexpr unsigned kPlaneValues203 = 7 + 4 * kRayValues;
constexpr unsigned kPlaneValues101 = 2 + 4 * kRayValues;
// The plane id and two coordinates for each end.
constexpr unsigned kMeasurementValues = 5;
// A group without planes is just its tick distance and a plane count of 0.
constexpr unsigned kGroupValues = 2;

char const kMissingParent[] = "Expected calibration surface in ID Map.";
char const kMissingMeasurementPlane[] = "Expected Measurement's surface in ID Map.";

// ---- plane ids on an output stream ----------------------------------------

struct IDTable {
    std::map<Surface const*, std::uint32_t> ids;
};

// The index is reserved once, on first use, and then serves every stream: each stream has its own
// storage under it.
int IDSlot()
{
    static int const slot = std::ios_base::xalloc();
    return slot;
}

// Frees the table when its stream is destroyed or is about to receive another stream's format.
// After copyfmt the copied pointer still belongs to the source stream, so it is only set to null;
// deleting it here would free the source's table and lead to a second delete later.
void IDTableEvent(std::ios_base::event event, std::ios_base& stream, int slot)
{
    void*& table = stream.pword(slot);
    if (event == std::ios_base::erase_event) {
        delete static_cast<IDTable*>(table);
        table = nullptr;
    } else if (event == std::ios_base::copyfmt_event) {
        // A stream that copied the format starts its own numbering.
        table = nullptr;
    }
}

// Finds the stream's table or makes it on first use, so numbering lasts as long as the stream
// unless it is reset.
IDTable& TableOf(std::ios_base& stream)
{
    int const slot = IDSlot();
    void*& table = stream.pword(slot);
    if (table == nullptr) {
        // The table can be missing although the callback is already registered, namely after
        // copyfmt, which copies the iword flag together with the callbacks. The flag keeps the
        // callback from being registered a second time.
        if (stream.iword(slot) == 0) {
            stream.register_callback(IDTableEvent, slot);
            stream.iword(slot) = 1;
        }
        // The stream owns the table from here on, and IDTableEvent deletes it.
        table = new IDTable;
    }
    return *static_cast<IDTable*>(table);
}

// ---- writing ----------------------------------------------------------------

// Truncated toward zero; out-of-range and non-finite values are clamped.
int TruncatedTick(double tick)
{
    // Only NaN is unequal to itself. It becomes 0, which the reader takes as no whole tick given.
    if (!(tick == tick)) {
        return 0;
    }
    // The limits are checked before the cast because converting an out-of-range double to int is
    // undefined. Ordinary values just lose their fraction: 12.9 gives 12 and 0.75 gives 0.
    if (tick >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (tick <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(tick);
}

// ---- reading ----------------------------------------------------------------

EVanishPoint ReadVanishPoint(RecordReader& r)
{
    // Read at full width and checked before the cast, so a large number cannot wrap into the valid
    // range.
    std::uint64_t const v = r.U64();
    if (v > kVP2) {
        r.Damaged("a vanishing point is not 0, 1 or 2");
    }
    return static_cast<EVanishPoint>(v);
}

VanishRay ReadRay(RecordReader& r)
{
    // Each value goes into its own local because the order in which constructor arguments are
    // evaluated is not fixed, while the values must be taken in the order operator<< wrote them.
    Point<double> const origin = r.FinitePoint();
    Point<double> const location = r.FinitePoint();
    bool const spoofed = r.Bool();
    EVanishPoint const vp = ReadVanishPoint(r);
    std::uint64_t const id = r.U64();
    if (id != VanishRay::kRay1 && id != VanishRay::kRay3 && id != VanishRay::kRay5 && id != VanishRay::kRay7) {
        r.Damaged("a ray id is not 1, 3, 5 or 7");
    }
    return VanishRay(origin, location, spoofed, vp, static_cast<VanishRay::EBoxVanishRay>(id));
}

std::array<VanishRay, 4> ReadRays(RecordReader& r)
{
    // Elements of a braced list are evaluated from left to right, so the array keeps the order of
    // the text.
    std::array<VanishRay, 4> rays{ReadRay(r), ReadRay(r), ReadRay(r), ReadRay(r)};
    std::map<VanishRay::EBoxVanishRay, EVanishPoint> byId;
    for (VanishRay const& ray : rays) {
        // ReadRay lets through just four ids, so four rays without a duplicate must hold all of
        // them. The lookups with at() below depend on this.
        if (!byId.emplace(ray.id, ray.vp).second) {
            r.Damaged("a ray id appears twice");
        }
    }
    // Rays 1 and 5 on vanishing point 0 with rays 7 and 3 on 2 pass. All four on 0 would satisfy
    // both pair tests and is stopped by the last one.
    if (byId.at(VanishRay::kRay1) != byId.at(VanishRay::kRay5) || byId.at(VanishRay::kRay7) != byId.at(VanishRay::kRay3)
        || byId.at(VanishRay::kRay1) == byId.at(VanishRay::kRay7)) {
        r.Damaged("the rays do not pair on two vanishing points");
    }
    return rays;
}

// Turns a stored parent id into a plane; 0 means the plane has no parent. The map holds only
// planes read so far, so a child placed before its parent fails.
Surface* ParentFor(std::uint64_t parentID, SurfaceIDMap const& ids)
{
    if (parentID == 0) {
        return nullptr;
    }
    auto const found = ids.find(parentID);
    if (found == ids.end()) {
        throw std::logic_error(kMissingParent);
    }
    return found->second;
}

std::unique_ptr<Surface> MakeSurface(RecordReader& r, SurfaceBox const& box, std::shared_ptr<SurfaceRelations>& group,
                                     SurfaceIDMap& ids, std::uint64_t id, std::uint64_t parentID)
{
    if (!box.IsValid()) {
        r.Damaged("a plane's box is not valid");
    }
    Surface* const parent = ParentFor(parentID, ids);
    auto plane = std::make_unique<Surface>(box, group, parent, true);
    // Entered after the parent lookup, so a plane does not find itself as its parent. The map does
    // not own the plane, and a repeated id refers to the later plane from here on.
    ids[id] = plane.get();
    return plane;
}

std::unique_ptr<Surface> ReadSurface203(RecordReader& r, std::shared_ptr<SurfaceRelations>& group, SurfaceIDMap& ids)
{
    std::uint64_t const id = r.Unsigned();
    std::uint64_t const parentID = r.Unsigned();
    double const angle = r.Finite();
    EVanishPoint const rotated = ReadVanishPoint(r);
    Point<double> const location = r.FinitePoint();
    std::array<VanishRay, 4> const rays = ReadRays(r);
    SurfaceBox const box(angle, rotated, location, rays[0], rays[1], rays[2], rays[3]);
    std::set<EVanishPoint> const used = box.GetVanishPointsSet();
    // The range check alone is not enough: with rays on vanishing points 0 and 2, a rotated point
    // of 1 is a valid number but has no rays in this box.
    if (used.find(rotated) == used.end()) {
        r.Damaged("the rotated vanishing point is not one of the plane's");
    }
    return MakeSurface(r, box, group, ids, id, parentID);
}

std::unique_ptr<Surface> ReadSurface101(RecordReader& r, std::shared_ptr<SurfaceRelations>& group, SurfaceIDMap& ids)
{
    // Sign-extended, as the old writer's ints were.
    std::uint64_t const id = static_cast<std::uint64_t>(static_cast<std::int64_t>(r.Int()));
    // Both ids are widened the same way, so a stored -1 becomes 18446744073709551615 in either
    // place and a child still finds its parent.
    std::uint64_t const parentID = static_cast<std::uint64_t>(static_cast<std::int64_t>(r.Int()));
    std::array<VanishRay, 4> const rays = ReadRays(r);
    // Version 101 stores no angle. The box is built from the rays alone, and
    // FinalizeConvert_Version202Data works out the angles of the descendants once the whole group
    // is there.
    SurfaceBox const box(rays[0], rays[1], rays[2], rays[3]);
    return MakeSurface(r, box, group, ids, id, parentID);
}

void ReadMeasurement(RecordReader& r, MeasurementManager& measurements, SurfaceIDMap const& ids)
{
    std::uint64_t const planeID = r.Unsigned();
    Point<double> const start = r.FinitePoint();
    Point<double> const end = r.FinitePoint();
    auto const found = ids.find(planeID);
    if (found == ids.end()) {
        throw std::logic_error(kMissingMeasurementPlane);
    }
    // The manager takes measurements out of this list as it accepts them, so what is left after an
    // exception shows what still has to be deleted.
    std::list<Measurement*> one{new Measurement(found->second, start, end)};
    try {
        measurements.AddMeasurements(one);
    } catch (...) {
        // Whatever the manager did not take is still ours.
        for (Measurement* m : one) {
            delete m;
        }
        throw;
    }
}

// Removes every plane of the document with the measurements on them.
void DiscardPlanes(Document& document)
{
    DocumentData* const data = document.GetDocumentData();
    SurfacesModeManager* const planes = data->GetSurfacesModeManager();
    MeasurementManager* const measurements = data->GetMeasurementManager();
    // A dying plane only lets go of its measurements; these would be lost.
    std::list<Measurement*> doomed;
    // This loop only collects. The planes must still exist here, since the measurements are looked
    // up by plane, and they are cleared last.
    for (Surface const* s : *planes) {
        doomed.splice(doomed.end(), measurements->GetMeasurementsForSurface(*s));
    }
    if (!doomed.empty()) {
        measurements->RemoveMeasurements(doomed, true);
    }
    planes->clear();
}

// Builds the record's contents straight into the document and throws on damage, leaving what was
// built so far for the caller to discard. activeTick is the starting tick distance of each new
// group.
int ReadRecord(Document& document, RecordReader& r, double activeTick)
{
    DocumentData* const data = document.GetDocumentData();
    SurfacesModeManager* const planes = data->GetSurfacesModeManager();
    MeasurementManager* const measurements = data->GetMeasurementManager();

    unsigned const version = r.Unsigned();
    // Both refusals come before anything is built, so the document stays as empty as the caller
    // made it.
    if (version == kVersion202) {
        return kDocumentStreamBeta;
    }
    if (version != kVersion203 && version != kVersion101) {
        return kDocumentStreamUnsupported;
    }
    bool const old = version == kVersion101;

    // The groups as read, in order: the later sections follow this list (a
    // group left without planes still has its entries there).
    std::vector<std::shared_ptr<SurfaceRelations>> groups;
    SurfaceIDMap documentIDs;
    // Checked against the length of the remaining text, so a huge count in a short record fails
    // here and does not start a long loop.
    unsigned const groupCount = r.Count(kGroupValues);
    for (unsigned g = 0; g < groupCount; ++g) {
        // A group whose stored tick is 0 keeps activeTick if the record ends before the second
        // section.
        auto group = std::make_shared<SurfaceRelations>(planes, &document, activeTick, activeTick, false, nullptr);
        groups.push_back(group);
        int const tick = r.Int();
        if (tick < 0) {
            r.Damaged("a tick distance is below 0");
        }
        // A distance below 1 is written as 0; its full value follows later.
        if (tick > 0) {
            group->SetTickDistance(tick);
        }
        unsigned const planeCount = r.Count(old ? kPlaneValues101 : kPlaneValues203);
        // A new map for each group, so a plane can only name a parent from its own group.
        SurfaceIDMap ids;
        for (unsigned p = 0; p < planeCount; ++p) {
            std::unique_ptr<Surface> plane = old ? ReadSurface101(r, group, ids) : ReadSurface203(r, group, ids);
            planes->AddSurface(plane);
        }
        // Measurements come after all groups and need every plane. insert keeps an existing entry,
        // so if two groups use the same id, it stays with the first group's plane. Records written
        // here number their planes across all groups and have no such clash.
        documentIDs.insert(ids.begin(), ids.end());
        if (old) {
            // Has to wait until the group is complete, as it walks from the root through all
            // descendants.
            FinalizeConvert_Version202Data(*group);
        }
    }
    // A version 101 record without groups had nothing to convert and counts as simply read.
    int const result = old && groupCount > 0 ? kDocumentStreamConverted : kDocumentStreamRead;

    // An old record may end before the second section.
    unsigned const marker = r.AtEnd() ? 0 : r.Unsigned();
    // The 0 used at the end of the text falls outside this range and skips the section. Any other
    // number outside it, such as 150, does the same without counting as damage, and the rest of
    // the text is ignored.
    if (marker >= kFirstMarker && marker <= kLastMarker) {
        for (auto const& group : groups) {
            // Replaces the truncated value from the first section: a distance of 12.75 was set as
            // 12 above and gets its fraction back here.
            group->SetTickDistance(r.Tick());
        }
        unsigned const measurementCount = r.Count(kMeasurementValues);
        for (unsigned m = 0; m < measurementCount; ++m) {
            ReadMeasurement(r, *measurements, documentIDs);
        }
        if (marker >= kMarkerWithMeasureTicks) {
            for (auto const& group : groups) {
                double const measureTick = r.Tick();
                bool const useGrid = r.Bool();
                group->SetMeasureTickDistance(measureTick);
                group->SetUseGridTicksForMeasureTicks(useGrid);
            }
        }
    }
    planes->SelectAll();
    measurements->SelectAll();
    return result;
}

} // namespace

// ---- public -----------------------------------------------------------------

std::uint32_t SurfaceStreamID(std::ostream& out, Surface const* plane)
{
    if (plane == nullptr) {
        return 0;
    }
    IDTable& table = TableOf(out);
    auto const found = table.ids.find(plane);
    if (found != table.ids.end()) {
        return found->second;
    }
    // Entries are never removed one by one, so the size gives the next free number: with two
    // planes named, the third gets 3.
    std::uint32_t const id = static_cast<std::uint32_t>(table.ids.size() + 1);
    table.ids.emplace(plane, id);
    return id;
}

void ResetSurfaceStreamIDs(std::ostream& out)
{
    TableOf(out).ids.clear();
}

// Must match ReadRay value for value. Like the other output operators here, it uses whatever
// formatting the stream has; DocumentToStream sets that up for the whole record.
std::ostream& operator<<(std::ostream& out, VanishRay const& ray)
{
    WritePoint(out, ray.origin);
    WritePoint(out, ray.location);
    out << ray.spoofed << '\n' << static_cast<int>(ray.vp) << '\n' << static_cast<int>(ray.id) << '\n';
    return out;
}

std::ostream& operator<<(std::ostream& out, Surface const& plane)
{
    SurfaceBox const& box = plane.GetSurfaceBox();
    // The plane is named before its parent. In a full record the parent already has its number, so
    // a root gives 1 and 0 and its first child 2 and 1. When a child is written alone on a fresh
    // stream, its parent gets an id although no record of it is there.
    out << SurfaceStreamID(out, &plane) << '\n' << SurfaceStreamID(out, plane.GetCalibrationSurface()) << '\n';
    out << box.GetAngle() << '\n' << static_cast<int>(box.GetRotatedVP()) << '\n';
    WritePoint(out, box.GetVPLocationCache(box.GetRotatedVP(), true));
    // Puts the two rays of each vanishing point side by side, 1 with 5 and 7 with 3. The reader
    // hands them to SurfaceBox in the order they appear, so this order matters.
    for (VanishRay::EBoxVanishRay id : {VanishRay::kRay1, VanishRay::kRay5, VanishRay::kRay7, VanishRay::kRay3}) {
        out << box.GetVanishRay(id);
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, Measurement const& measurement)
{
    Point<double> start, end;
    measurement.GetLocation(start, end);
    out << SurfaceStreamID(out, measurement.GetSurface()) << '\n';
    out << start.x << '\n' << start.y << '\n' << end.x << '\n' << end.y << '\n';
    return out;
}

std::ostream& operator<<(std::ostream& out, VanishPointData const& vp)
{
    out << vp.known << '\n';
    WritePoint(out, vp.location);
    return out;
}

std::istream& operator>>(std::istream& in, VanishPointData& vp)
{
    bool known = false;
    Point<double> location;
    // Read into locals first, so that text that breaks off or cannot be parsed leaves vp
    // unchanged.
    if (in >> known >> location.x >> location.y) {
        if (std::isfinite(location.x) && std::isfinite(location.y)) {
            vp.known = known;
            vp.location = location;
        } else {
            in.setstate(std::ios::failbit);
        }
    }
    return in;
}

std::list<Surface*> GetCalibrationOrderedSurfaceList(SurfaceRelations const& group)
{
    Surface* const root = group.GetRootSurface();
    // A group with a disabled root is still written, with a plane count of 0, and keeps its place
    // in the second section.
    if (root == nullptr || !root->Enabled()) {
        return {};
    }
    std::list<Surface*> planes = root->RecursiveGetEnabledCalibratedSurfaces();
    // The root goes in front so that its id is known before a child refers to it.
    planes.push_front(root);
    return planes;
}

std::list<Measurement*> GetMeasurementsForIO(Document const& document)
{
    DocumentData const* const data = document.GetDocumentData();
    std::list<Measurement*> out;
    for (SurfaceRelations const* group : data->GetSurfacesModeManager()->GetRelations(false)) {
        for (Surface const* s : GetCalibrationOrderedSurfaceList(*group)) {
            // Uses the same plane list as the writer, so a measurement is only written if its
            // plane is in the record. Otherwise ReadMeasurement would not find the plane and the
            // whole record would be rejected.
            out.splice(out.end(), data->GetMeasurementManager()->GetMeasurementsForSurface(*s));
        }
    }
    return out;
}

void DocumentToStream(Document const& document, std::ostream& out)
{
    ClassicFormat const format(out);
    // Restarts the ids at 1 for each record. The table is keyed by plane address, so entries left
    // from an earlier record could also refer to planes that are gone.
    ResetSurfaceStreamIDs(out);
    DocumentData const* const data = document.GetDocumentData();
    // One list serves all the loops below, because the second section names no groups and relies
    // on their order alone.
    std::list<SurfaceRelations*> const groups = data->GetSurfacesModeManager()->GetRelations(false);

    out << kVersion203 << '\n' << static_cast<unsigned>(groups.size()) << '\n';
    for (SurfaceRelations const* group : groups) {
        std::list<Surface*> const planes = GetCalibrationOrderedSurfaceList(*group);
        // The reader expects a whole number here. A distance of 0.75 goes out as 0 and follows in
        // full after the marker.
        out << TruncatedTick(group->GetTickDistance()) << '\n' << static_cast<unsigned>(planes.size()) << '\n';
        for (Surface const* s : planes) {
            out << *s;
        }
    }
    out << kSectionMarker << '\n';
    for (SurfaceRelations const* group : groups) {
        out << group->GetTickDistance() << '\n';
    }
    std::list<Measurement*> const measurements = GetMeasurementsForIO(document);
    out << static_cast<unsigned>(measurements.size()) << '\n';
    for (Measurement const* m : measurements) {
        out << *m;
    }
    for (SurfaceRelations const* group : groups) {
        out << group->GetMeasureTickDistance() << '\n' << group->GetUseGridTicksForMeasureTicks() << '\n';
    }
}

int DocumentFromStream(Document& document, std::istream& in)
{
    SurfacesModeManager* const planes = document.GetDocumentData()->GetSurfacesModeManager();
    int minimum = 0, maximum = 0;
    // Asked for before the planes are discarded, since the new groups start with the tick distance
    // that was active until now.
    double const activeTick = planes->GetActiveTickDistance(minimum, maximum);
    // Done before looking at the stream, so an empty or unusable one also leaves the document
    // without planes.
    DiscardPlanes(document);
    // Stored planes are in image pixels.
    document.GetDocumentData()->SetUnitsPerImagePixel(1.0);
    if (!in.good()) {
        return kDocumentStreamRead;
    }
    ClassicFormat const format(in);
    RecordReader r(in);
    if (r.AtEnd()) {
        return kDocumentStreamRead;
    }
    try {
        // Damaged values arrive as damaged_record, and ids that match no plane as
        // std::logic_error. The two share no base below std::exception, so each has its own
        // handler; other exceptions pass through to the caller.
        return ReadRecord(document, r, activeTick);
    } catch (damaged_record const&) {
    } catch (std::logic_error const&) {}
    // Nothing of a damaged record is kept: a half-read set of planes would be
    // written back over the stored record on OK.
    DiscardPlanes(document);
    return kDocumentStreamDamaged;
}

void CreateOStreamForDocument(std::unique_ptr<std::ostream>& out, Document& document)
{
    // The stored text is gone from this point. Nothing here copies the stream's contents back, so
    // the caller has to store them after writing.
    document.GetDocumentData()->DataRef().clear();
    out = std::make_unique<std::ostringstream>();
}

void CreateIStreamForDocument(std::unique_ptr<std::istream>& in, Document& document)
{
    in = std::make_unique<std::istringstream>(document.GetDocumentData()->DataRef());
}

// Reads one plane without adding it to a manager. The caller owns the result, and the entry in ids
// is valid only while that plane lives. Planes of one group must be read in written order with the
// same map.
std::unique_ptr<Surface> SurfaceFromStreamHelper(std::istream& in, std::shared_ptr<SurfaceRelations>& group,
                                                 SurfaceIDMap& ids)
{
    ClassicFormat const format(in);
    RecordReader r(in);
    return ReadSurface203(r, group, ids);
}

// The plane has no converted angle yet; FinalizeConvert_Version202Data supplies it after the last
// plane of the group.
std::unique_ptr<Surface> SurfaceFromStreamHelper_B4_Version202Data(std::istream& in,
                                                                   std::shared_ptr<SurfaceRelations>& group,
                                                                   SurfaceIDMap& ids)
{
    ClassicFormat const format(in);
    RecordReader r(in);
    return ReadSurface101(r, group, ids);
}

void SurfaceFromStream(SurfacesModeManager& planes, std::istream& in, std::shared_ptr<SurfaceRelations>& group,
                       SurfaceIDMap& ids)
{
    std::unique_ptr<Surface> plane = SurfaceFromStreamHelper(in, group, ids);
    planes.AddSurface(plane);
}

void SurfaceFromStream_B4_Version202Data(SurfacesModeManager& planes, std::istream& in,
                                         std::shared_ptr<SurfaceRelations>& group, SurfaceIDMap& ids)
{
    std::unique_ptr<Surface> plane = SurfaceFromStreamHelper_B4_Version202Data(in, group, ids);
    planes.AddSurface(plane);
}

std::unique_ptr<VanishRay> ReadRayStream(std::istream& in)
{
    ClassicFormat const format(in);
    RecordReader r(in);
    return std::make_unique<VanishRay>(ReadRay(r));
}

void MeasurementFromStream(MeasurementManager& measurements, std::istream& in, SurfaceIDMap const& ids)
{
    ClassicFormat const format(in);
    RecordReader r(in);
    ReadMeasurement(r, measurements, ids);
}

// For each enabled descendant, derives the angle that version 101 did not store and rebuilds the
// plane's box with it. The root is not in the list and keeps the box made from its rays.
void FinalizeConvert_Version202Data(SurfaceRelations& group)
{
    Surface* const root = group.GetRootSurface();
    // A group read with a plane count of 0 has no root.
    if (root == nullptr) {
        return;
    }
    Point<double> const centre = group.GetProjectionData().centre;
    for (Surface* plane : root->RecursiveGetEnabledCalibratedSurfaces()) {
        Surface const* const parent = plane->GetCalibrationSurface();
        if (parent == nullptr) {
            continue;
        }
        // A copy, so the rays taken from it stay as they were before AttemptSurfaceChange.
        SurfaceBox const box = plane->GetSurfaceBox();
        // The ray shared with the parent is the reference: its origin and that of other go into
        // the angle calculation. The opposite ray gives the vanishing point the angle belongs to
        // and its location.
        VanishRay const r = box.GetVanishRay(FindCommonRayForMeasureBar(parent, plane).second);
        VanishRay const other = box.GetVanishRay(r.GetOtherOfSame());
        VanishRay const opposite = box.GetVanishRay(r.GetOppositeOfSame());

        Point<double> origin;
        SurfaceBox const perpendicular = EditSurfaceUtils::GetPerpendicularBoxForMeasure(*plane, origin);
        // Measured from the projection centre against a box perpendicular to the plane.
        double const angle = FindAngleWithBarAt(centre, perpendicular, origin, r.origin, other.origin);

        EVanishPoint const vp = opposite.vp;
        auto const [p, s] = box.GetPrimarySecondaryVanishRays(vp);
        // The rays are passed on as two pairs, first the one on vp, then the one on the box's
        // other vanishing point. For a box on 0 and 2 with vp 2, the second pair is the one on 0.
        auto const [op, os] = box.GetPrimarySecondaryVanishRays(GetOtherVP(box.GetVanishPointsSet(), vp));
        group.AttemptSurfaceChange(plane, SurfaceBox(angle, vp, opposite.location, p, s, op, os), 1.0);
    }
}

} // namespace Tavolin
