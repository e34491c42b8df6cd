// NiPropertyList: the properties attached to a scene object, newest first. The first node is
// held inside the list; further nodes are allocated. The list holds a reference to each.
#pragma once

#include "libs/engine/core/containers/NiTHeadList.h"
#include "libs/engine/core/properties/NiProperty.h"

typedef NiTHeadList<NiPointer<NiProperty>, NiProperty*> NiPropertyList;
