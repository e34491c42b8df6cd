// The scenes our tool makes in code: each has a name on the command line.
#pragma once

class NiNode;

// The named scene, newly built (count 0), or none for an unknown name.
NiNode* BuildScene(const char* pcName);
// The names BuildScene knows, for the help text.
const char* SceneNames();
