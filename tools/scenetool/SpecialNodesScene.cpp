/*
 * Builds a tree in which each branch hangs below a different special node class. The leaves are
 * empty named nodes that stand for models, so the scene exercises the settings of the special
 * nodes and not drawing. Named makes the plain nodes and NamedNode the special ones. For several
 * of the classes the order of AttachChild calls matters, since settings refer to children by their
 * position.
 */
#include "tools/scenetool/SpecialNodesScene.h"

#include "libs/engine/core/camera/NiAlphaAccumulator.h"
#include "libs/engine/core/scene/nodes/NiBSPNode.h"
#include "libs/engine/core/scene/nodes/NiBillboardNode.h"
#include "libs/engine/core/scene/nodes/NiCollisionSwitch.h"
#include "libs/engine/core/scene/nodes/NiFltAnimationNode.h"
#include "libs/engine/core/scene/nodes/NiLODNode.h"
#include "libs/engine/core/scene/nodes/NiSortAdjustNode.h"
#include "libs/engine/core/scene/nodes/NiSwitchNode.h"

#include <cstdio>

namespace
{

NiNode* Named(const char* pcName)
{
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    return pkNode;
}

// T needs a default constructor and SetName. It returns T* and not NiNode*, so the caller can
// reach the setters of the special class without a cast.
template <class T>
T* NamedNode(const char* pcName)
{
    T* pkNode = new T;
    pkNode->SetName(pcName);
    return pkNode;
}

} // namespace

NiNode* BuildSpecialNodesScene()
{
    NiNode* pkRoot = Named("pitchside");

    NiSwitchNode* pkBoards = NamedNode<NiSwitchNode>("boards");
    pkBoards->AttachChild(Named("board_home"));
    pkBoards->AttachChild(Named("board_away"));
    // The index counts children in the order they were attached, so 0 shows "board_home".
    pkBoards->SetIndex(0);
    pkRoot->AttachChild(pkBoards);

    NiLODNode* pkFlag = NamedNode<NiLODNode>("corner_flag");
    pkFlag->SetTranslate(NiPoint3(52.5f, 34.0f, 0.0f));
    pkFlag->AttachChild(Named("flag_high"));
    pkFlag->AttachChild(Named("flag_low"));
    // The centre is relative to the flag node and is the point distances are measured from.
    pkFlag->SetCenter(NiPoint3(0.0f, 0.0f, 0.75f));
    // Range i belongs to child i. The ranges meet at 30 and leave no gap: at a distance of 20
    // "flag_high" is chosen, at 100 "flag_low", and beyond 500 neither range applies.
    pkFlag->SetRange(0, 0.0f, 30.0f);
    pkFlag->SetRange(1, 30.0f, 500.0f);
    pkFlag->SetIndex(0);
    pkRoot->AttachChild(pkFlag);

    NiBillboardNode* pkCrowd = NamedNode<NiBillboardNode>("crowd");
    pkCrowd->SetMode(NiBillboardNode::RIGID_FACE_CENTER);
    pkCrowd->AttachChild(Named("crowd_sprite"));
    pkRoot->AttachChild(pkCrowd);

    NiBSPNode* pkStand = NamedNode<NiBSPNode>("main_stand");
    // The plane divides the stand along y. The first and second child stand for its two sides, so
    // swapping the attach calls would swap the drawing order.
    pkStand->SetModelPlane(NiPlane(NiPoint3(0.0f, 1.0f, 0.0f), 40.0f));
    pkStand->AttachChild(Named("stand_back"));
    pkStand->AttachChild(Named("stand_front"));
    pkRoot->AttachChild(pkStand);

    NiCollisionSwitch* pkNet = NamedNode<NiCollisionSwitch>("goal_net");
    // Keeps collision tests from going down to "net_mesh"; drawing is not affected.
    pkNet->SetPropagate(false);
    pkNet->AttachChild(Named("net_mesh"));
    pkRoot->AttachChild(pkNet);

    NiSortAdjustNode* pkGlass = NamedNode<NiSortAdjustNode>("press_box");
    pkGlass->SetSortingMode(NiSortAdjustNode::SORTING_SUBSORT);
    // The subsort mode sorts this subtree by itself, which takes an accumulator of its own.
    pkGlass->SetAccumulator(new NiAlphaAccumulator);
    pkGlass->AttachChild(Named("press_glass"));
    pkRoot->AttachChild(pkGlass);

    NiFltAnimationNode* pkScore = NamedNode<NiFltAnimationNode>("scoreboard");
    char acName[16];
    // The attach order is the order of the flip-book's frames, digit_0 first.
    for (int i = 0; i < 4; ++i)
    {
        std::snprintf(acName, sizeof(acName), "digit_%d", i);
        pkScore->AttachChild(Named(acName));
    }
    pkScore->SetPeriod(2.0f);
    pkScore->SetBounce(true);
    pkRoot->AttachChild(pkScore);
    return pkRoot;
}
