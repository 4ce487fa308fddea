#pragma once
// The saved-planes text: the document's plane groups, planes and measurements
// as one value per line, written with classic formatting (doubles to 6
// significant digits) and read back with formatted input, so the reader does
// not depend on the line structure. Version 203 is written; 101 is read and
// converted; 202 and every other version are refused.
//
// The readers check every value: a value that cannot be read stops the read,
// and so do counts larger than the rest of the text can hold, vanishing points
// other than 0 to 2, ray ids other than 1, 3, 5 and 7 (each once, paired 1 with
// 5 and 7 with 3 on two different vanishing points), boxes that are not valid,
// coordinates that are not finite and tick distances that are not finite and
// above 0.
#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>

namespace Tavolin {

class Document;
class Measurement;
class MeasurementManager;
class Surface;
class SurfaceRelations;
class SurfacesModeManager;
class VanishRay;
struct VanishPointData;

// What DocumentFromStream found.
enum EDocumentStreamResult : int {
    // Version 203 read, or no record at all (empty text or an unusable stream).
    kDocumentStreamRead = 0,
    // Version 101 planes read and converted (at least one group).
    kDocumentStreamConverted = 1,
    // Version 202, made by a beta: nothing read.
    kDocumentStreamBeta = 2,
    // A version this reader does not know (perhaps a newer one): nothing read,
    // so the shell must not overwrite the stored record without asking.
    kDocumentStreamUnsupported = 3,
    // The record is damaged: the document is left without any plane or
    // measurement (none of what was read before the damage is kept).
    kDocumentStreamDamaged = 4,
};

// Thrown by the record readers when a value cannot be read or is out of range.
class damaged_record : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The planes of one record by the ids they were written with.
using SurfaceIDMap = std::map<std::uint64_t, Surface*>;

// Writes the version-203 record of every group whose root is enabled. Plane
// ids count up from 1 in the order the planes are written.
void DocumentToStream(Document const& document, std::ostream& out);
// Replaces every plane and measurement of the document by those of the record;
// returns an EDocumentStreamResult. Afterwards every plane and measurement read
// is selected.
int DocumentFromStream(Document& document, std::istream& in);

// Empties the hub's saved-planes text and makes a new empty string stream.
void CreateOStreamForDocument(std::unique_ptr<std::ostream>& out, Document& document);
// A string stream over a copy of the hub's saved-planes text.
void CreateIStreamForDocument(std::unique_ptr<std::istream>& in, Document& document);

// One plane record of version 203 (or, B4, of version 101) into a new enabled
// plane of the group, entered in ids under its id. damaged_record for a value
// that cannot be read or is out of range; std::logic_error "Expected
// calibration surface in ID Map." for a parent id that ids does not hold.
std::unique_ptr<Surface> SurfaceFromStreamHelper(std::istream& in, std::shared_ptr<SurfaceRelations>& group,
                                                 SurfaceIDMap& ids);
std::unique_ptr<Surface> SurfaceFromStreamHelper_B4_Version202Data(std::istream& in,
                                                                   std::shared_ptr<SurfaceRelations>& group,
                                                                   SurfaceIDMap& ids);
// The same, handing the plane to the planes manager.
void SurfaceFromStream(SurfacesModeManager& planes, std::istream& in, std::shared_ptr<SurfaceRelations>& group,
                       SurfaceIDMap& ids);
void SurfaceFromStream_B4_Version202Data(SurfacesModeManager& planes, std::istream& in,
                                         std::shared_ptr<SurfaceRelations>& group, SurfaceIDMap& ids);
// One ray record; damaged_record as above.
std::unique_ptr<VanishRay> ReadRayStream(std::istream& in);
// One measurement record, handed to the manager; std::logic_error "Expected
// Measurement's surface in ID Map." for a plane id that ids does not hold.
void MeasurementFromStream(MeasurementManager& measurements, std::istream& in, SurfaceIDMap const& ids);

// The planes written for a group: none while its root is disabled, else the
// root and then its enabled descendants, each after its parent.
std::list<Surface*> GetCalibrationOrderedSurfaceList(SurfaceRelations const& group);
// The measurements written: those of each written plane, group by group.
std::list<Measurement*> GetMeasurementsForIO(Document const& document);
// Gives the descendant planes of a group read from version 101 their grid angles.
void FinalizeConvert_Version202Data(SurfaceRelations& group);

// The id a plane is written under on this stream: 1, 2, ... in the order the
// planes are first named on it since the last reset; 0 for no plane.
std::uint32_t SurfaceStreamID(std::ostream& out, Surface const* plane);
void ResetSurfaceStreamIDs(std::ostream& out);

// Record forms. A plane record is 43 lines; the plane and its parent are named
// by their stream ids.
std::ostream& operator<<(std::ostream& out, VanishRay const& ray);
std::ostream& operator<<(std::ostream& out, Surface const& plane);
std::ostream& operator<<(std::ostream& out, Measurement const& measurement);
std::ostream& operator<<(std::ostream& out, VanishPointData const& vp);
// Sets the stream's failbit (value unchanged) for a location that is not finite.
std::istream& operator>>(std::istream& in, VanishPointData& vp);

} // namespace Tavolin
