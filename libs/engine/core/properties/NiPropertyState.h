// NiPropertyState: the current property of each of the twelve types, as inherited down the
// scene graph and handed to the renderer with each object drawn. Also keeps the default
// property of every type, which a new state starts from.
#pragma once

#include "libs/engine/core/properties/NiProperty.h"
#include "libs/engine/core/object/NiRefObject.h"

class NiPropertyState : public NiRefObject
{
public:
    // Every slot holds the default property of its type.
    NiPropertyState();
    // Every slot takes the other state's property.
    NiPropertyState(const NiPropertyState& kOther);
    ~NiPropertyState() override;

    NiPropertyState& operator=(const NiPropertyState&) = delete;

    NiProperty* GetProperty(int iType) const;
    // Stores the property in the slot of its type.
    void SetProperty(NiProperty* pkProperty);
    // Whether drawing with the other state sets the same render states: per type the same
    // property, or for the kinds an object usually owns alone (alpha, vertex colour and a
    // texturing property of plain maps) one of equal settings.
    bool DrawsLike(const NiPropertyState& kOther) const;

    // The default property of a type (a freshly constructed one of that class); none for a
    // type outside 0-11. The engine's start-up makes them all at once
    // (CreateDefaultProperties), before any property state; without it they are made on first
    // use. They live until ReleaseDefaultProperties.
    static NiProperty* GetDefault(int iType);
    static void CreateDefaultProperties();
    static void ReleaseDefaultProperties();

private:
    NiPointer<NiProperty> m_aspProperties[NiProperty::MAX_TYPES];
};

typedef NiPointer<NiPropertyState> NiPropertyStatePtr;
