// Markup documents: parsing, and walking the tree with its attribute paths.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/markup/QNVMLAttribute.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/foundation/markup/QNVMLRoot.h"

namespace
{

// Goes depth first, passing each child a depth one greater than its parent's; the check at the top
// stops a tree deeper than the reader's limit before the recursion goes on.
void Walk(const QNVMLElement* aElement, int aDepth)
{
    KV_FUZZ_CHECK(aDepth <= QNVMLRoot::kMaxDepth + 1);
    for (int i = 0; i < aElement->AttributeCount(); ++i)
        KV_FUZZ_CHECK(aElement->Attribute(i) != nullptr);
    for (int i = 0; i < aElement->ChildCount(); ++i)
    {
        const QNVMLElement* child = aElement->Child(i);
        KV_FUZZ_CHECK(child != nullptr);
        aElement->FindChild(child->Name());
        Walk(child, aDepth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    QNVMemoryStream stream;
    FuzzFillStream(stream, aData, aSize);
    QNVMLRoot doc;
    const bool parsed = doc.LoadFromStreamNamed(&stream, "fuzz.cml");
    KV_FUZZ_SEED_REACHED(parsed && doc.Root()->ChildCount() > 0);
    // Runs after a failed load too, so the document must have a root element either way.
    Walk(doc.Root(), 0);
    doc.LineOfOffset(0);
    // The offset just past the last character; for an empty text it is 0 again.
    doc.LineOfOffset(doc.Text().Length());
    if (parsed)
    {
        doc.Root()->FindAttributePath("window:text:font");
        doc.Root()->FindElementPath("window:control");
    }
    return 0;
}
