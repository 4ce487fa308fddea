#pragma once
// An abstract drawable look: the native controls' frames and the like derive from
// it and draw themselves into a port.
namespace Kalvex {

class CSystemPort;

class CGraphic {
public:
    virtual ~CGraphic() = default;
    virtual void Draw(CSystemPort& port) const = 0;
};

// A native picture handle with the picture's size. This platform draws no
// pictures; the port only places them.
struct CPicture {
    void* handle = nullptr;
    int width = 0;
    int height = 0;
};

} // namespace Kalvex
