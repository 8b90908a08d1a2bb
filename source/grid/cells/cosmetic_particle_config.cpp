/*
 * Compiles the reflected operations of the particle record and holds the XML handler of its colour
 * field, which swaps red and blue between the document's form and the one in memory.
 */
#include "grid/cells/cosmetic_particle_config.h"

#include "grid/cells/material_xml.h"

// The records' reflected operations, compiled here once.
namespace grid {
KUVO_DEFINE_REFLECTED_RECORD(CosmeticParticleConfig);
} // namespace grid

namespace grid {

// One function serves both directions, chosen by IsWriting(). The same swap is used each way, so a
// colour that is written and read back comes out unchanged.
void XmlParticleColor(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name)
{
    auto* color = static_cast<uint32_t*>(member.mPtr);
    if (archive->IsWriting()) {
        archive->WriteAttribute(name, kuvo::CAnyValue(DocumentColorText(SwapRedBlue(*color))));
        return;
    }
    std::string text;
    // The swap must run only after a successful parse. When the attribute cannot be read, neither
    // parse nor swap runs and the colour keeps its earlier value; swapping regardless would
    // exchange the channels of a default.
    if (ReadAttributeText(archive, name, text) && ParseDocumentColor(text, *color)) {
        *color = SwapRedBlue(*color);
    }
}

} // namespace grid
