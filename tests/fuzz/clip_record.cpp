// Any bytes as the clip record after its stamp and flag: the reader installs a
// clipboard only when it returns true, leaves the previous one otherwise, and
// a clipboard it installs can be written out again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/editing/PseudoClipboard.h"
#include "core/model/ClipStream.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    Tavolin::Document doc;
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
    bool installed = false;
    try {
        installed = Tavolin::ClipFromStream(doc, in);
    } catch (const std::logic_error&) {
        // A plane naming a parent that the record lacks.
    }
    const std::shared_ptr<Tavolin::PseudoClipboard> clip = doc.GetDocumentData()->pseudoClipboard;
    if (installed != static_cast<bool>(clip))
        std::abort();
    if (clip) {
        std::ostringstream out;
        Tavolin::ClipToStream(doc, out);
        if (out.str().compare(0, 4, "0\n1\n") != 0)
            std::abort();
    }
    return 0;
}
