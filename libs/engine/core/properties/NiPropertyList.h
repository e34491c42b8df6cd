// NiPropertyList: the properties attached to a scene object, newest first. The first node is
// held inside the list; further nodes are allocated. The list holds a reference to each.
#pragma once

#include "engine/core/containers/NiTHeadList.h"
#include "engine/core/properties/NiProperty.h"

typedef NiTHeadList<NiPointer<NiProperty>, NiProperty*> NiPropertyList;
