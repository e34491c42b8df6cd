// The box tree over a geometry's triangles belongs to the collision library; the engine core
// reaches its nodes only through these calls. OBBTreePlaceholder.cpp answers them (no tree,
// no hit) until the collision library supplies them.
#pragma once

class NiAVObject;
class NiPoint3;
class NiTransform;
class OBBNode;
class OBBRoot;
class ScenePicker;

// One triangle (usTriangle of the index triples) or a whole tree over usTriangles triangles;
// iBinSize is the build argument handed to CreateOBBTree. None when no tree can be built.
OBBNode* OBBMakeLeaf(OBBRoot* pkRoot, const unsigned short* pusTriList, const NiPoint3* pkModel,
                     const NiPoint3* pkWorld, unsigned short usTriangle);
OBBNode* OBBMakeNode(OBBRoot* pkRoot, unsigned short usTriangles, const unsigned short* pusTriList,
                     const NiPoint3* pkModel, const NiPoint3* pkWorld, int iBinSize);
void OBBDeleteNode(OBBNode* pkNode);
// Recomputes the world boxes from the owner's world transform.
void OBBTransformNode(OBBNode* pkNode, const NiTransform& kWorld);
bool OBBTestNodes(OBBNode* pkNode, OBBNode* pkOther, int iDepth, int iOtherDepth);
// 1 when a contact report asked to stop.
int OBBFindNodeContacts(OBBNode* pkNode, OBBNode* pkOther, NiAVObject* pkRoot, NiAVObject* pkOtherRoot,
                        NiAVObject* pkObject, NiAVObject* pkOtherObject, int iDepth, int iOtherDepth,
                        unsigned int uiRevision, unsigned int uiOtherRevision);
// Adds a picker result for every triangle hit; bHit tells whether there was one.
int OBBFindNodeRayHits(OBBNode* pkNode, const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker,
                       bool& bHit, NiAVObject* pkOwner, unsigned int uiRevision);
