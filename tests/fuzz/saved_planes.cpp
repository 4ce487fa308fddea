// Any bytes as the saved-planes text: the reader answers with one of its
// results and keeps nothing of a damaged or refused record; what it keeps can
// be written, and once written (rounded to the record's digits) reads back
// whole. (Sibling planes swap places on every pass, later siblings being
// written first, so only the sizes are compared.)
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/tools/SurfacesModeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    Tavolin::Document doc;
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
    const int result = Tavolin::DocumentFromStream(doc, in);
    if (result < Tavolin::kDocumentStreamRead || result > Tavolin::kDocumentStreamDamaged)
        std::abort();
    const std::size_t planes = doc.GetDocumentData()->GetSurfacesModeManager()->size();
    if (result != Tavolin::kDocumentStreamRead && result != Tavolin::kDocumentStreamConverted && planes != 0)
        std::abort();

    std::ostringstream out;
    Tavolin::DocumentToStream(doc, out);
    Tavolin::Document again;
    std::istringstream back(out.str());
    const int second = Tavolin::DocumentFromStream(again, back);
    if (second != Tavolin::kDocumentStreamRead && second != Tavolin::kDocumentStreamDamaged)
        std::abort();
    if (second == Tavolin::kDocumentStreamRead) {
        std::ostringstream twice;
        Tavolin::DocumentToStream(again, twice);
        Tavolin::Document third;
        std::istringstream last(twice.str());
        if (Tavolin::DocumentFromStream(third, last) != Tavolin::kDocumentStreamRead)
            std::abort();
        std::ostringstream thrice;
        Tavolin::DocumentToStream(third, thrice);
        if (thrice.str().size() != twice.str().size()
            || third.GetDocumentData()->GetSurfacesModeManager()->size()
                != again.GetDocumentData()->GetSurfacesModeManager()->size())
            std::abort();
    }
    return 0;
}
