/*
 * Keeps a tree of named elements that own their attributes and children, and answers lookups on
 * it. Path lookups split at colons and descend through the first matching child at each step; the
 * typed value getters are built on them and fall back to the caller's default. Elements are added
 * through their parent, which passes on its document pointer and later deletes them, so pointers
 * handed out become invalid once the owner is cleared.
 */
#include "libs/foundation/markup/QNVMLElement.h"

#include "libs/foundation/markup/QNVMLAttribute.h"

QNVMLElement::QNVMLElement(const QNVString& aName, QNVMLElement* aParent, QNVMLRoot* aDocument)
    : mName(aName)
    , mParent(aParent)
    , mDocument(aDocument)
{
}

QNVMLElement::~QNVMLElement()
{
    Clear();
}

QNVMLAttribute* QNVMLElement::Attribute(int aIndex) const
{
    return static_cast<QNVMLAttribute*>(mAttributes.Get(aIndex));
}

QNVMLElement* QNVMLElement::Child(int aIndex) const
{
    return static_cast<QNVMLElement*>(mChildren.Get(aIndex));
}

QNVMLAttribute* QNVMLElement::FindAttribute(const char* aName) const
{
    for (int i = 0; i < mAttributes.Count(); ++i)
    {
        QNVMLAttribute* attribute = Attribute(i);
        if (attribute->Name().CompareNoCase(aName) == 0)
            return attribute;
    }
    return nullptr;
}

QNVMLAttribute* QNVMLElement::FindAttribute(const QNVString& aName) const
{
    return FindAttribute(aName.c_str());
}

QNVMLElement* QNVMLElement::FindChild(const char* aName, int aNth) const
{
    for (int i = 0; i < mChildren.Count(); ++i)
    {
        QNVMLElement* child = Child(i);
        // aNth is counted down just on a name match, because the right side is skipped otherwise:
        // with aNth 1, the first match lowers it to 0 and the second is returned.
        if (child->Name().CompareNoCase(aName) == 0 && aNth-- == 0)
            return child;
    }
    return nullptr;
}

QNVMLElement* QNVMLElement::FindChild(const QNVString& aName, int aNth) const
{
    return FindChild(aName.c_str(), aNth);
}

QNVMLElement* QNVMLElement::NextChild(const QNVString& aName, int& aIndex) const
{
    // An index below -1 starts at the first child. When nothing more matches, aIndex keeps its
    // last value, so callers must stop on the null result rather than on the index.
    for (int i = aIndex < -1 ? 0 : aIndex + 1; i < mChildren.Count(); ++i)
    {
        QNVMLElement* child = Child(i);
        if (child->Name().CompareNoCase(aName) == 0)
        {
            aIndex = i;
            return child;
        }
    }
    return nullptr;
}

int QNVMLElement::CountChildren(const QNVString& aName) const
{
    int count = 0;
    for (int i = 0; i < mChildren.Count(); ++i)
    {
        if (Child(i)->Name().CompareNoCase(aName) == 0)
            ++count;
    }
    return count;
}

QNVMLAttribute* QNVMLElement::FindAttributePath(const QNVString& aPath) const
{
    if (aPath.IsEmpty())
        return nullptr;
    // The last colon separates the attribute from the elements: "a:b:c" splits at 3 into the
    // element path "a:b" and the attribute "c". With ":c" the element path is empty, which means
    // this element.
    int colon = aPath.FindLast(":");
    if (colon < 0)
        return FindAttribute(aPath);
    QNVMLElement* element = FindElementPath(aPath.SubString(0, colon));
    if (!element)
        return nullptr;
    return element->FindAttribute(aPath.SubString(colon + 1, aPath.Length() - colon - 1));
}

QNVMLElement* QNVMLElement::FindElementPath(const QNVString& aPath) const
{
    const QNVMLElement* element = this;
    QNVString rest = aPath;
    while (element && !rest.IsEmpty())
    {
        int colon = rest.Find(':');
        // Without another colon, the rest is the final name, and its lookup result, null included,
        // is the answer.
        if (colon < 0)
            return element->FindChild(rest);
        element = element->FindChild(rest.SubString(0, colon));
        // A trailing colon leaves an empty rest, so "a:" gives the same element as "a". An empty
        // name in the middle, as in "a::b", finds nothing, because AddChild refuses empty names.
        rest = rest.SubString(colon + 1, rest.Length() - colon - 1);
    }
    return const_cast<QNVMLElement*>(element);
}

QNVString QNVMLElement::AttributeValue(const QNVString& aPath, const QNVString& aDefault) const
{
    QNVMLAttribute* attribute = FindAttributePath(aPath);
    return attribute ? attribute->Value() : aDefault;
}

int QNVMLElement::AttributeInt(const QNVString& aPath, int aDefault) const
{
    QNVMLAttribute* attribute = FindAttributePath(aPath);
    return attribute ? attribute->ValueAsInt() : aDefault;
}

float QNVMLElement::AttributeFloat(const QNVString& aPath, float aDefault) const
{
    QNVMLAttribute* attribute = FindAttributePath(aPath);
    return attribute ? attribute->ValueAsFloat() : aDefault;
}

QNVString QNVMLElement::FullName() const
{
    QNVString name = mName;
    // Walking upwards, each parent's name is put in front, so the topmost element ends up first.
    for (const QNVMLElement* up = mParent; up; up = up->mParent)
        name = up->mName + "::" + name;
    return name;
}

void QNVMLElement::AddAttribute(const QNVString& aName, const QNVString& aValue)
{
    // A dropped empty value makes the attribute count as missing, so the getters answer their
    // default for it.
    if (!aName.IsEmpty() && !aValue.IsEmpty())
        mAttributes.Add(new QNVMLAttribute(aName, aValue));
}

QNVMLElement* QNVMLElement::AddChild(const QNVString& aName)
{
    if (aName.IsEmpty())
        return nullptr;
    QNVMLElement* child = new QNVMLElement(aName, this, mDocument);
    mChildren.Add(child);
    return child;
}

void QNVMLElement::Clear()
{
    ClearAttributes();
    ClearChildren();
}

// The lists hold bare pointers (no free callback in every build), so the items are
// deleted here.
void QNVMLElement::ClearAttributes()
{
    for (int i = 0; i < mAttributes.Count(); ++i)
        delete Attribute(i);
    mAttributes.Clear();
}

void QNVMLElement::ClearChildren()
{
    // Deleting a child runs its destructor, which clears its own lists, so the whole subtree goes
    // with it.
    for (int i = 0; i < mChildren.Count(); ++i)
        delete Child(i);
    mChildren.Clear();
}
