/*
 * Checks the behaviours that animate a model control and move its camera: how the registry finds
 * and makes them by name, how the simple animation loops, and how the complex one frames parts,
 * swaps environment maps and blinks capacity changes. The tests write small scene files, load one
 * into a model without a window and call behave() by hand, once per frame. Time comes from
 * SetFrameDelta and SetAppTime, not from the number passed to behave(), which stays at 16. Results
 * are read from the behaviour's getters, the count of renders, the error log and a recorder put in
 * place of the account test.
 */
#include "libs/client/menus/c_ctrl_model.h"
#include "libs/client/menus/c_ctrl_model_behavior_complex.h"
#include "libs/client/menus/c_ctrl_model_behavior_simple_animation.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "tests/libs/client/menus/model_test_support.h"

#include <doctest/doctest.h>

#include <memory>
#include <vector>

namespace
{
// A quarter turn in radians, the angle at which the camera test compares places again.
const float kHalfPi = 1.57079633f;

// A model control over a scene file, without a window, with the behaviour of that name.
struct ModelView
{
    c_ctrl_model model;

    // Services, renderer and target are set before set_object loads the scene. The camera check
    // stops a test at once when the file gave no usable view, since camera_place() reads through
    // that camera.
    ModelView(ModelFixture& fixture, const char* file, const char* target)
    {
        model.set_services(&fixture.menus.services);
        model.init(nullptr);
        model.set_user_data(fixture.menus.renderer);
        model.set_target_name(target);
        model.set_object(file, false);
        REQUIRE(model.get_window_camera().is_initialized());
    }
    NiPoint3 camera_place() { return model.get_window_camera().get_camera().get_camera()->GetWorldTranslate(); }
};

// The complex behaviour of a view.
struct ComplexView : ModelView
{
    // A plain pointer to what owned holds, for shorter test lines. As a member of the derived
    // struct, owned is destroyed before the model in the base, so the behaviour never outlives the
    // model it points to.
    c_ctrl_model_behavior_complex* complex = nullptr;
    std::unique_ptr<c_ctrl_model_behavior_complex> owned;

    ComplexView(ModelFixture& fixture, const char* file, const char* target)
        : ModelView(fixture, file, target)
        , owned(new c_ctrl_model_behavior_complex(&model))
    {
        complex = owned.get();
        complex->load(nullptr, nullptr, &fixture.menus.settings); // as the model's script load does
    }
    void frame() { complex->behave(16); }
    // Sends the typed message that carries a part name. It changes the target only; the search for
    // the parts and the new framing come with the next frame().
    c_control::msg_result look_at(const char* part)
    {
        c_ctrl_model_behavior_complex::msg_look_at message;
        message.part = part;
        return complex->handle_message(message);
    }
};

// The capacities the account test was handed, frame by frame.
std::vector<club_capacity_snapshot> g_shown;

// Stands in for the real account test and stores a copy of the capacities, so later changes to the
// club do not alter what was recorded.
void record_account_test(const club_capacity_snapshot& capacities, NiNode*, int&, int&, NiAVObjectPtr* cache)
{
    g_shown.push_back(capacities);
    CHECK(cache != nullptr);
}

// Returned without a reference held, so the caller has to put it into a smart pointer or a state
// that keeps it.
NiTextureEffect* MakeEnvironmentMap()
{
    NiTextureEffect* map = new NiTextureEffect;
    map->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    return map;
}

NiDynamicEffectState* StateWith(NiDynamicEffect* map)
{
    NiDynamicEffectState* state = new NiDynamicEffectState;
    state->Add(map);
    return state;
}
} // namespace

TEST_CASE("behaviour registry: names ignore case, an unknown name makes none, a name is registered once, "
          "an owner takes out only its own")
{
    // Each row gives the name asked for and the name the result must report; a null second column
    // means that no behaviour may be made.
    ModelFixture fixture;
    c_ctrl_model model;
    struct lookup_case
    {
        const char* name;
        const char* made;
    } lookups[] = {{"simple_animation", "simple_animation"},
                   {"SIMPLE_ANIMATION", "simple_animation"},
                   {"Complex", "complex"},
                   {"spinning", nullptr},
                   {"", nullptr}};
    for (const lookup_case& c : lookups)
    {
        CAPTURE(c.name);
        std::unique_ptr<c_ctrl_model_behavior> made(c_ctrl_model_behavior_factory::create_behavior(c.name, &model));
        if (!c.made)
        {
            CHECK(made == nullptr);
            continue;
        }
        REQUIRE(made);
        // The name comes back as registered: "SIMPLE_ANIMATION" makes a behaviour that calls
        // itself "simple_animation".
        CHECK(made->get_name() == c.made);
        CHECK(made->get_model() == &model);
    }

    // A second factory object for a name that is already taken. It is refused below, and the
    // unchanged count shows that it did not replace the first.
    c_ctrl_model_behavior_complex_factory again;
    const int count = c_ctrl_model_behavior_factory::registry().Count();
    CHECK_FALSE(c_ctrl_model_behavior_factory::add_factory(&again));
    CHECK(c_ctrl_model_behavior_factory::registry().Count() == count);
    // Kept in name order.
    for (int i = 1; i < count; ++i)
    {
        const auto* before = static_cast<c_ctrl_model_behavior_factory*>(c_ctrl_model_behavior_factory::registry().Get(i - 1));
        const auto* after = static_cast<c_ctrl_model_behavior_factory*>(c_ctrl_model_behavior_factory::registry().Get(i));
        // Strictly less, so two neighbours whose names differ only in case would fail as well as
        // two in the wrong order.
        CHECK(before->get_name().CompareNoCase(after->get_name()) < 0);
    }

    // Removing a factory that is not the one registered under its name keeps the registered
    // one; an owner's own factory goes with it, and its name makes nothing after.
    c_ctrl_model_behavior_factory::remove_factory(&again);
    CHECK(c_ctrl_model_behavior_factory::registry().Count() == count);
    {
        // Borrows the simple animation under a new name, since only the lookup matters here.
        struct spinning : c_ctrl_model_behavior_factory
        {
            spinning()
                : c_ctrl_model_behavior_factory("spinning")
            {
            }
            c_ctrl_model_behavior* create(c_ctrl_model* model) override
            {
                return new c_ctrl_model_behavior_simple_animation(model);
            }
        } own;
        REQUIRE(c_ctrl_model_behavior_factory::add_factory(&own));
        std::unique_ptr<c_ctrl_model_behavior> made(c_ctrl_model_behavior_factory::create_behavior("Spinning", &model));
        CHECK(made);
        // The factory is a local object and the registry holds its address, so it has to be taken
        // out before this block ends.
        c_ctrl_model_behavior_factory::remove_factory(&own);
    }
    CHECK(c_ctrl_model_behavior_factory::registry().Count() == count);
    CHECK(c_ctrl_model_behavior_factory::create_behavior("spinning", &model) == nullptr);
}

TEST_CASE("simple animation: loops between start and end; without a range it follows the application time")
{
    ModelFixture fixture;
    WriteModelFile("model_simple.nif", {MakePart("TW1", NiPoint3(0, 0, 0), 4)});
    ModelView view(fixture, "model_simple.nif", "");
    c_ctrl_model_behavior_simple_animation animation(&view.model);

    // The loop is 2 seconds long. From 2.0 in steps of 0.5, the time 4.0 is still shown, as it
    // does not lie past the end; the next step gives 4.5, less 2.0 is 2.5.
    view.model.set_start_time(2.0f);
    view.model.set_end_time(4.0f);
    ModelFixture::SetFrameDelta(0.5f);
    const float times[] = {2.5f, 3.0f, 3.5f, 4.0f, 2.5f};
    fixture.TakeRenders();
    for (float expected : times)
    {
        animation.behave(16);
        CHECK(animation.get_time() == doctest::Approx(expected));
    }
    CHECK(fixture.TakeRenders() == 5);

    // A stalled frame wraps once only.
    ModelFixture::SetFrameDelta(5.0f);
    // 2.5 + 5.0 = 7.5, and one wrap takes off 2.0. The 5.5 left lies past the end of 4.0, which
    // shows that the wrap is not repeated.
    animation.behave(16);
    CHECK(animation.get_time() == doctest::Approx(5.5f));

    // No range: the time stays, the picture is still drawn each frame.
    c_ctrl_model_behavior_simple_animation free_running(&view.model);
    view.model.set_end_time(0.0f);
    ModelFixture::SetAppTime(7.25f);
    free_running.behave(16);
    CHECK(free_running.get_time() == 0.0f);
    // One picture from the stalled frame above and one from the free-running animation.
    CHECK(fixture.TakeRenders() == 2);
}

TEST_CASE("complex behaviour: look-at messages by part name; other messages and kinds are not handled")
{
    ModelFixture fixture;
    WriteModelFile("model_parts.nif", {MakePart("TW1", NiPoint3(0, 0, 0), 4)});
    ComplexView view(fixture, "model_parts.nif", "TN1");
    // Mixed spellings on purpose, as part names ignore case. "TRIB" without a stand letter is
    // still handled but leaves the target empty.
    struct part_case
    {
        const char* part;
        const char* target;
    } parts[] = {{"FOODDRINKS", "COMB1"}, {"fanshop", "COMA1"}, {"Trib_N", "TN1"}, {"TRIB_Z", "TZ1"},
                 {"trib_w", "TW1"},       {"TRIB_O", "TO1"},    {"TRIB", ""}};
    for (const part_case& c : parts)
    {
        CAPTURE(c.part);
        CHECK(view.look_at(c.part).handled);
        CHECK(view.model.get_target_name() == c.target);
    }

    // A plain message named LOOK_AT carries no part: ignored.
    view.model.set_target_name("TN1");
    // The base message type, so the name alone says look_at and there is no part to read. The
    // target must stay as it was.
    c_control::msg plain;
    plain.name = "look_at";
    CHECK_FALSE(view.complex->handle_message(plain).handled);
    CHECK(view.model.get_target_name() == "TN1");
    plain.name = "ON_SHOW";
    // Not handled does not mean without effect: the capacity test below relies on what this
    // message does.
    CHECK_FALSE(view.complex->handle_message(plain).handled);
    plain.name = "ZOOM";
    CHECK_FALSE(view.complex->handle_message(plain).handled);
}

TEST_CASE("complex behaviour: frames the target's parts and circles them with the camera")
{
    ModelFixture fixture;
    // The last number is the part's radius. TW1 and TW3 lie 40 apart without a TW2 between them,
    // so the search has to go on past a missing number.
    WriteModelFile("model_frame.nif",
                   {MakePart("TW1", NiPoint3(100, 0, 0), 10), MakePart("TW3", NiPoint3(140, 0, 0), 10),
                    MakePart("TN1", NiPoint3(0, 50, 20), 10), MakePart("COMB1", NiPoint3(0, -50, 0), 2),
                    MakePart("COMB2", NiPoint3(0, -60, 0), 2)});
    ComplexView view(fixture, "model_frame.nif", "TN1");
    fixture.TakeRenders();

    // r = 10 around (0, 50, 20): at angle 0 the camera stands at + (12, 12, 12).
    view.frame();
    // The offset of 12 on each axis is 1.2 times the radius; at the quarter turn below it has
    // grown to 1.5 times.
    CHECK(view.complex->get_framed_radius() == doctest::Approx(10.0f));
    CHECK(view.complex->get_angle() == 0.0f);
    NiPoint3 place = view.camera_place();
    CHECK(place.x == doctest::Approx(12.0f));
    CHECK(place.y == doctest::Approx(62.0f));
    CHECK(place.z == doctest::Approx(32.0f));
    CHECK(fixture.TakeRenders() == 1);

    // A stalled frame turns by 0.2 at most; at a quarter turn d = 15: + (-15, 15, 15).
    ModelFixture::SetFrameDelta(1.5f);
    view.frame();
    CHECK(view.complex->get_angle() == doctest::Approx(0.2f));
    // 0.2 is already turned, six frames of 0.2 make 1.4, and the last delta adds the rest of the
    // quarter turn. Each of these steps stays within the limit of 0.2.
    ModelFixture::SetFrameDelta(0.2f);
    for (int i = 0; i < 6; ++i)
        view.frame();
    ModelFixture::SetFrameDelta(kHalfPi - 1.4f);
    view.frame();
    CHECK(view.complex->get_angle() == doctest::Approx(kHalfPi));
    place = view.camera_place();
    CHECK(place.x == doctest::Approx(-15.0f));
    CHECK(place.y == doctest::Approx(65.0f));
    CHECK(place.z == doctest::Approx(35.0f));

    // Trailing digits go, 1 to 9 are searched: TW1 and TW3 merged.
    ModelFixture::SetFrameDelta(0.0f);
    CHECK(view.look_at("trib_w").handled);
    view.frame();
    // The two spheres reach from x = 90 to x = 150, so the one around both has its centre at 120
    // and a radius of 30.
    CHECK(view.complex->get_framed_center().x == doctest::Approx(120.0f));
    CHECK(view.complex->get_framed_radius() == doctest::Approx(30.0f));
    CHECK(view.complex->get_framed_nodes().size() == 2u);
    // The digits 12 are both cut off and COMB is searched with 1 to 9. COMB1 and COMB2 reach from
    // y = -62 to y = -48, with the middle at -55.
    view.model.set_target_name("COMB12");
    view.frame();
    CHECK(view.complex->get_framed_center().y == doctest::Approx(-55.0f));
    CHECK(view.complex->get_framed_nodes().size() == 2u);

    // The same part again (any case) searches nothing: a part gone since stays framed.
    NiAVObject* second = view.model.get_object().get_node()->FindByName("COMB2");
    second->GetParent()->DetachChild(second);
    view.model.set_target_name("comb12");
    view.frame();
    CHECK(view.complex->get_framed_center().y == doctest::Approx(-55.0f));

    // An unknown part: no picture while it lasts, the framing stays.
    fixture.TakeRenders();
    // Handled says that the message was taken, not that the scene has such a part.
    CHECK(view.look_at("ROOF").handled);
    for (int i = 0; i < 3; ++i)
        view.frame();
    CHECK(fixture.TakeRenders() == 0);
    CHECK(view.complex->get_framed_center().y == doctest::Approx(-55.0f));
    CHECK(view.look_at("TRIB_N").handled);
    view.frame();
    CHECK(fixture.TakeRenders() == 1);
}

TEST_CASE("complex behaviour: framed parts take the special environment map, once looked up")
{
    ModelFixture fixture;
    WriteModelFile("model_maps.nif",
                   {MakePart("LSPHERE", NiPoint3(0, 0, 0), 1), MakePart("TW1", NiPoint3(0, 0, 0), 5),
                    MakePart("TN1", NiPoint3(50, 0, 0), 5)});
    ComplexView view(fixture, "model_maps.nif", "TW1");
    NiNode* root = view.model.get_object().get_node();
    // Both maps are of the same type, so the checks tell them apart by address.
    NiPointer<NiTextureEffect> special = MakeEnvironmentMap();
    NiPointer<NiTextureEffect> other = MakeEnvironmentMap();
    // The special map sits on the sphere's mesh; the west stand holds three meshes.
    static_cast<NiNode*>(root->FindByName("LSPHERE"))->GetAt(0)->SetEffectStateOverride(StateWith(special), false);
    NiNode* west = static_cast<NiNode*>(root->FindByName("TW1"));
    NiTriShape* plain = MakeMesh("plain");
    NiTriShape* own = MakeMesh("own");
    NiTriShape* shared = MakeMesh("shared");
    west->AttachChild(plain);
    west->AttachChild(own);
    west->AttachChild(shared);
    // Held here as well, so that the state can still be compared and read after the mesh has been
    // given another one.
    NiPointer<NiDynamicEffectState> own_state = StateWith(other);
    own->SetEffectStateOverride(own_state, false);
    shared->SetEffectStateOverride(StateWith(special), false);

    view.frame();
    CHECK(view.complex->get_special_map() == special);
    CHECK(plain->GetEffectStateOverride() == nullptr); // none: left alone
    REQUIRE(own->GetEffectStateOverride() != nullptr);
    CHECK(own->GetEffectStateOverride() != own_state); // a copy, the map exchanged
    CHECK(own->GetEffectStateOverride()->GetEnvironmentMap() == special);
    CHECK(own_state->GetEnvironmentMap() == other);
    CHECK(shared->GetEffectStateOverride() == nullptr); // had the special map already
    REQUIRE(view.complex->get_framed_nodes().size() == 1u);

    // Looking elsewhere: the old parts lose their overrides, down the whole subtree.
    CHECK(view.look_at("TRIB_N").handled);
    view.frame();
    // The override is cleared, not set back to own_state: the mesh does not get its first map
    // again.
    CHECK(own->GetEffectStateOverride() == nullptr);
    CHECK(view.complex->get_framed_nodes().size() == 1u);
    CHECK(view.complex->get_framed_nodes()[0] == root->FindByName("TN1"));
}

TEST_CASE("complex behaviour: a scene without the special map logs it once and drops the parts' maps")
{
    ModelFixture fixture;
    WriteModelFile("model_nomap.nif", {MakePart("TW1", NiPoint3(0, 0, 0), 5), MakePart("TN1", NiPoint3(50, 0, 0), 5)});
    ComplexView view(fixture, "model_nomap.nif", "TW1");
    NiNode* root = view.model.get_object().get_node();
    NiPointer<NiTextureEffect> other = MakeEnvironmentMap();
    // Set on the part that is looked at second, so the map has to be dropped by the second frame,
    // after the lookup has already failed.
    NiAVObject* mesh = static_cast<NiNode*>(root->FindByName("TN1"))->GetAt(0);
    mesh->SetEffectStateOverride(StateWith(other), false);
    // Empties the log, so that only lines written by the frames below are counted.
    MenuFixture::TakeErrors();

    view.frame();
    CHECK(view.look_at("TRIB_N").handled);
    view.frame();
    const std::string errors = MenuFixture::TakeErrors();
    const std::string line = "c_ctrl_model_behavior_complex::behave(): couldn't find special envmap";
    const size_t first = errors.find(line);
    CHECK(first != std::string::npos);
    // Searching on from just after the first hit finds a second line if there is one; two targets
    // were framed, but one line is allowed.
    CHECK(errors.find(line, first + 1) == std::string::npos);
    REQUIRE(mesh->GetEffectStateOverride() != nullptr);
    // The mesh keeps an override, only without an environment map in it.
    CHECK(mesh->GetEffectStateOverride()->GetEnvironmentMap() == nullptr);
}

TEST_CASE("complex behaviour: a capacity change blinks old and new for five seconds; a show takes it over")
{
    ModelFixture fixture;
    WriteModelFile("model_club.nif", {MakePart("TW1", NiPoint3(0, 0, 0), 5)});
    ComplexView view(fixture, "model_club.nif", "TW1");
    // A reference into the settings that the behaviour was loaded with, so a change made here is
    // what it compares against on its next frame.
    c_account_data& club = fixture.menus.settings.m_own_club;
    club.wtrib = 1;
    g_shown.clear();
    view.complex->set_account_test(&record_account_test);

    // The first frame takes the club's capacities over, showing nothing yet.
    view.frame();
    CHECK(g_shown.empty());
    view.frame();
    REQUIRE(g_shown.size() == 1u);
    CHECK(g_shown[0].wtrib == 1);

    // 0.15 s a frame: a blink step every frame, the blink over after 34 frames (5.1 s).
    ModelFixture::SetFrameDelta(0.15f);
    club.wtrib = 2;
    g_shown.clear();
    for (int i = 0; i < 36; ++i)
        view.frame();
    REQUIRE(g_shown.size() == 36u);
    for (int i = 0; i < 33; ++i)
    {
        CAPTURE(i);
        CHECK(g_shown[i].wtrib == (i % 2 == 0 ? 2 : 1));
    }
    CHECK_FALSE(view.complex->is_blinking());
    CHECK(g_shown[34].wtrib == 2);
    CHECK(g_shown[35].wtrib == 2);

    // A change while hidden is taken over on the next show without blinking.
    club.wtrib = 3;
    c_control::msg shown;
    shown.name = "on_show";
    view.complex->handle_message(shown);
    g_shown.clear();
    for (int i = 0; i < 3; ++i)
        view.frame();
    // Three frames but two entries: the first frame after a show takes the capacities over and
    // hands nothing to the account test.
    REQUIRE(g_shown.size() == 2u);
    CHECK(g_shown[0].wtrib == 3);
    CHECK(g_shown[1].wtrib == 3);
    CHECK_FALSE(view.complex->is_blinking());

    // A stalled frame counts 0.2 s of the blink only: 26 of them end it.
    ModelFixture::SetFrameDelta(1.5f);
    // Another field than before, so the comparison has to cover more than wtrib. 24 frames of 0.2
    // s make 4.8 s and 26 make 5.2 s; the 25th lands on 5.0, where rounding could decide, and is
    // not checked.
    club.ntrib = 4;
    for (int i = 0; i < 24; ++i)
        view.frame();
    CHECK(view.complex->is_blinking());
    view.frame();
    view.frame();
    CHECK_FALSE(view.complex->is_blinking());
}
