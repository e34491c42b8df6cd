// QNVMLElement: one element of a parsed markup document, with its attributes and
// child elements in document order. Lookups by name ignore case (ASCII).
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class QNVMLAttribute;
class QNVMLRoot;

class QNVMLElement
{
public:
    QNVMLElement(const QNVString& aName, QNVMLElement* aParent, QNVMLRoot* aDocument);
    ~QNVMLElement();
    QNVMLElement(const QNVMLElement&) = delete;
    QNVMLElement& operator=(const QNVMLElement&) = delete;

    const QNVString& Name() const { return mName; }
    QNVMLElement* Parent() const { return mParent; }
    QNVMLRoot* Document() const { return mDocument; }

    int AttributeCount() const { return mAttributes.Count(); }
    QNVMLAttribute* Attribute(int aIndex) const; // null out of range
    int ChildCount() const { return mChildren.Count(); }
    QNVMLElement* Child(int aIndex) const; // null out of range

    // The first attribute of that name, else null.
    QNVMLAttribute* FindAttribute(const char* aName) const;
    QNVMLAttribute* FindAttribute(const QNVString& aName) const;
    // The aNth (0-based) child of that name, else null.
    QNVMLElement* FindChild(const char* aName, int aNth = 0) const;
    QNVMLElement* FindChild(const QNVString& aName, int aNth = 0) const;
    // The first child of that name after aIndex (start with -1); stores its index.
    QNVMLElement* NextChild(const QNVString& aName, int& aIndex) const;
    int CountChildren(const QNVString& aName) const;

    // "attr", or "child:child:attr" through the first children of those names.
    QNVMLAttribute* FindAttributePath(const QNVString& aPath) const;
    // "child:child"; an empty path gives this element.
    QNVMLElement* FindElementPath(const QNVString& aPath) const;
    QNVString AttributeValue(const QNVString& aPath, const QNVString& aDefault) const;
    // The default only when the attribute is missing; a malformed number gives 0.
    int AttributeInt(const QNVString& aPath, int aDefault) const;
    float AttributeFloat(const QNVString& aPath, float aDefault) const;

    // The names from the root down to this element joined by "::".
    QNVString FullName() const;

    // Appends when both name and value are non-empty.
    void AddAttribute(const QNVString& aName, const QNVString& aValue);
    // Appends a new child; null for an empty name.
    QNVMLElement* AddChild(const QNVString& aName);
    void Clear();
    void ClearAttributes();
    void ClearChildren();

private:
    QNVString mName;
    QNVMLElement* mParent;
    QNVList mAttributes; // owned QNVMLAttribute
    QNVList mChildren;   // owned QNVMLElement
    QNVMLRoot* mDocument;
};
