// What the match scene's tests share: the engine started with loose files read from the work
// folder and the logs on, our stadium and sky written where "scene.ini" names them, the
// settings file, and an application stand-in holding the scene root.
#pragma once

#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"
#include "libs/engine/core/scene/NiNode.h"

#include <string>

struct MatchSceneFiles
{
    MatchSceneFiles();
    ~MatchSceneFiles();
};

// Writes our stadium ("Data/Game/BKG/stadium1.nif") and sky ("Data/Game/Graphics/sky.nif")
// from data/stadium and data/match, scrambled as the game keeps loose files.
void WriteOurStadiumFiles();
// Writes our footballer ("Data/Game/Graphics/player1.nif" and its key-frame files) from
// data/figures, "mesh.ini", and small pictures of our own for the footballers' and the ball's
// textures (shadows, bonus rings, "soccer.bmp", "envmap3.bmp").
void WriteOurFigureFiles();
// Writes a picture of one colour as a scrambled loose file (a ".bmp" name gives a bitmap).
void WriteSolidPicture(const std::string& path, unsigned int rgba, unsigned int side = 8);
// Writes "scene.ini" with the text.
void WriteSceneSettings(const std::string& text);
std::string ReadFileText(const char* file_name);
// How often the text occurs in the error log, and in the debug log.
int ErrorLogCount(const std::string& text);
int DebugLogCount(const std::string& text);

class SceneAppStandIn : public xni_scene_app
{
public:
    SceneAppStandIn();
    ~SceneAppStandIn() override { m_pool.release(); }
    c_xni_texture_pool* get_texture_pool() override { return &m_pool; }
    void add_node(NiAVObject* object) override { m_root->AttachChild(object); }
    void remove_node(NiAVObject* object) override { m_root->DetachChild(object); }
    const xni_services* services() const { return &m_services; }

    NiNodePtr m_root;
    c_xni_texture_pool m_pool;
    xni_services m_services;
};
