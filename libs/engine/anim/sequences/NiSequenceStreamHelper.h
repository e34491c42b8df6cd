// NiSequenceStreamHelper: the older key-frame file form of a sequence: a named object whose
// extra-data chain holds the text keys and one object name per animated object, and whose
// controller chain holds their key-frame controllers in the same order.
#pragma once

#include "libs/engine/core/object/NiObjectNET.h"

class NiSequenceStreamHelper : public NiObjectNET
{
    NiDeclareTypeRecord

        public : static NiObject*
                 CreateObject();
};
