/*
 * Holds the type records that the test classes' headers declare.
 */
#include "tests/libs/engine/core/test_objects.h"

NiImplementTypeRecord(TestNode, NiObjectNET);
NiImplementTypeRecord(TestController, NiTimeController);
NiImplementTypeRecord(TestLeaf, NiObject);
