/*
 * Drives the model control through whole menu loads and through direct calls, and compares what it
 * holds and draws with the expected state. ModelForm writes a scene file and a menu, loads them
 * and hands the tests four controls: two complete ones, one without a behaviour and one without a
 * model. The last two tests build a bare control instead, so that they can replace, lose and
 * release its model, or leave the renderer out. Drawing is judged by the render count of
 * ModelFixture, and showing by the window's draw list and the decal counters.
 */
#include "libs/client/menus/c_ctrl_model.h"
#include "libs/client/menus/c_ctrl_model_behavior.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "tests/libs/client/menus/model_test_support.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
// The stands of a complex: a mesh "Seats" at the top and another one inside "Stand", two
// west stands and one north stand.
void WriteStands()
{
    // The smart pointer keeps the node alive until this function ends, past the moment when
    // WriteModelFile drops its root and with it the children.
    NiNodePtr stand = new NiNode;
    stand->SetName("Stand");
    stand->AttachChild(MakeMesh("Seats"));
    // The top "Seats" comes before "Stand" in the list, so a search by mesh name alone would meet
    // the wrong mesh first. The binding checks in the first test depend on this order.
    WriteModelFile("model_stands.nif", {MakeMesh("Seats"), stand, MakePart("TW1", NiPoint3(100, 0, 0), 10),
                                        MakePart("TW2", NiPoint3(120, 0, 0), 10),
                                        MakePart("TN1", NiPoint3(0, 100, 0), 5)});
}

// Members are destroyed in reverse order, so the window goes first, while the scene and the
// renderer of the fixture still exist. Keep the fixture declared above the window.
struct ModelForm
{
    ModelFixture fixture;
    RecordingWindow window;
    c_ctrl_model* full = nullptr;
    c_ctrl_model* plain = nullptr;
    c_ctrl_model* unknown = nullptr;
    c_ctrl_model* empty = nullptr;

    ModelForm()
    {
        // The scene file has to be on disk before the menu loads, because the controls already
        // hold their models when Load returns.
        WriteStands();
        MenuFixture::WriteScript("menu_model.cml");
        REQUIRE(fixture.menus.Load(window, "menu_model.cml"));
        // The cast gives null both for a missing control and for one of another type, so the
        // REQUIRE lines below catch either case before a test uses the pointer.
        full = dynamic_cast<c_ctrl_model*>(window.find_control(90, true));
        plain = dynamic_cast<c_ctrl_model*>(window.find_control(91, true));
        unknown = dynamic_cast<c_ctrl_model*>(window.find_control(92, true));
        empty = dynamic_cast<c_ctrl_model*>(window.find_control(93, true));
        REQUIRE(full);
        REQUIRE(plain);
        REQUIRE(unknown);
        REQUIRE(empty);
    }
};

// The cast is unchecked: the object given must be a node, not null and not a mesh, and must have a
// child at that index.
NiAVObject* Child(NiAVObject* node, unsigned int index)
{
    return static_cast<NiNode*>(node)->GetAt(index);
}
} // namespace

TEST_CASE("model control: the script's elements, the behaviour by name and the mesh binding")
{
    ModelForm form;
    c_ctrl_model& full = *form.full;
    c_ctrl_model& plain = *form.plain;

    REQUIRE(full.get_behavior());
    CHECK(full.get_behavior()->get_name() == "complex");
    CHECK(full.get_target_name() == "TW1");
    CHECK(full.get_background_color().r == doctest::Approx(1.0f));
    // The expected value is rounded to three places, so the check brings a tolerance of its own.
    CHECK(full.get_background_color().g == doctest::Approx(0.502f).epsilon(0.001));
    CHECK(full.get_background_color().b == doctest::Approx(0.0f));
    CHECK(full.get_view().get_alpha().get_property()->GetAlphaBlending());
    // The middle half of the picture, horizontally.
    const NiPoint2* uv = full.get_view().get_texture_coords();
    CHECK(uv[c_xni_decal::TOP_LEFT].x == doctest::Approx(0.25f));
    CHECK(uv[c_xni_decal::TOP_LEFT].y == doctest::Approx(0.0f));
    CHECK(uv[c_xni_decal::BOTTOM_RIGHT].x == doctest::Approx(0.75f));
    CHECK(uv[c_xni_decal::BOTTOM_RIGHT].y == doctest::Approx(1.0f));
    CHECK(full.get_view().get_x() == 100);
    CHECK(full.get_view().get_y() == 50);
    CHECK(full.get_view().get_width() == 200);
    CHECK(full.get_view().get_height() == 150);

    // The model, its camera and a 256 x 256 picture; the decal shows that picture.
    NiNode* root = full.get_object().get_node();
    // Stops the test here if no model came in, since the next line goes through the pointer.
    REQUIRE(root);
    CHECK(root->GetParent() == form.fixture.root);
    REQUIRE(full.get_window_camera().is_initialized());
    CHECK(full.get_window_camera().get_texture()->GetWidth() == 256u);
    CHECK(full.get_window_camera().get_texture()->GetHeight() == 256u);
    // The same camera object is expected, not an equal one: the picture is taken through the
    // camera that came with the model.
    CHECK(full.get_window_camera().get_camera().get_camera() == full.get_object().get_camera());
    CHECK(full.get_window_camera().get_renderer() == form.fixture.menus.renderer);

    // Node and mesh: the mesh inside the node, not the one of that name met first.
    NiAVObject* inner_seats = Child(full.get_object().find_node("Stand"), 0);
    CHECK(full.get_mesh_buffer().is_initialized());
    CHECK(full.get_mesh_buffer().get_shape() == inner_seats);
    // A node name alone binds the first object of that name below the root.
    CHECK(plain.get_mesh_buffer().is_initialized());
    // Has to stand beside the inequality below, which a null shape would pass as well.
    CHECK(plain.get_mesh_buffer().get_shape() != nullptr);
    CHECK(plain.get_mesh_buffer().get_shape() != Child(plain.get_object().find_node("Stand"), 0));

    // Without a camera element: the simple animation; a short colour text pads with F.
    REQUIRE(plain.get_behavior());
    CHECK(plain.get_behavior()->get_name() == "simple_animation");
    CHECK(plain.get_target_name().IsEmpty());
    CHECK(plain.get_background_color().r == doctest::Approx(0.502f).epsilon(0.001));
    CHECK(plain.get_background_color().g == doctest::Approx(1.0f));
    CHECK_FALSE(plain.get_view().get_alpha().get_property()->GetAlphaBlending());
    CHECK(plain.get_start_time() == 2.0f);
    CHECK(plain.get_end_time() == 4.0f);

    // An unknown behaviour leaves the control without one; the load went on.
    CHECK(form.unknown->get_behavior() == nullptr);
    // The name from the script is kept even though no factory answered to it.
    CHECK(form.unknown->get_behavior_name() == "spinning");
    CHECK(form.unknown->get_object().is_initialized());
    // The counterpart of the control above: here the behaviour exists and the model is absent, so
    // each part is seen missing on its own.
    CHECK(form.empty->get_behavior() != nullptr);
    CHECK_FALSE(form.empty->get_object().is_initialized());
}

TEST_CASE("model control: the behaviour draws the picture; without model or behaviour nothing is drawn")
{
    ModelForm form;
    // Empties the renderer's log, so that nothing drawn during the load counts towards the first
    // update.
    form.fixture.TakeRenders();
    form.plain->update(16);
    // Taking the count also resets it, so the 1 after the next update belongs to that control
    // alone.
    CHECK(form.fixture.TakeRenders() == 1);
    form.full->update(16);
    CHECK(form.fixture.TakeRenders() == 1);

    form.unknown->update(16); // no behaviour
    form.empty->update(16);   // no model
    CHECK(form.fixture.TakeRenders() == 0);

    // Messages go to the behaviour; without one nothing handles them.
    c_control::msg message;
    message.name = "ON_SHOW";
    CHECK_FALSE(form.unknown->handle_message(message).handled);
}

TEST_CASE("model control: shown in its layer, faded to the smaller alpha, colour kept")
{
    ModelForm form;
    c_ctrl_model& model = *form.full;
    // A reference to the live list, so the later searches see what hide and show did to it.
    const QNVList& list = form.window.get_draw_list(model.get_layer());
    REQUIRE(model.is_shown()); // the loaded window shows its controls
    CHECK(list.IndexOf(&model.get_view()) >= 0);
    // The counter is static and covers other controls too, so the test compares differences with
    // this start value instead of fixed numbers.
    const int shown = c_control::get_decal_show_count();
    model.hide();
    CHECK(list.IndexOf(&model.get_view()) < 0);
    CHECK(c_control::get_decal_show_count() == shown - 1);
    model.show();
    model.show(); // once only
    CHECK(list.IndexOf(&model.get_view()) >= 0);
    CHECK(c_control::get_decal_show_count() == shown);
    CHECK(model.get_view().get_vertices()[0].z == model.get_depth());

    // The script gives the model an alpha of 0.75, and the decal shows the smaller of that and the
    // fade: 1.0 gives 0.75, 0.5 stays 0.5, and the equal value stays 0.75.
    struct fade_case
    {
        float alpha;
        float shown;
    } fades[] = {{1.0f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.75f}};
    for (const fade_case& c : fades)
    {
        CAPTURE(c.alpha);
        model.set_alpha(c.alpha);
        CHECK(model.get_view().get_colors()[0].a == doctest::Approx(c.shown));
        // The fade reaches the decal only; the stored colour must survive, or a later fade back up
        // would stop at the lower value.
        CHECK(model.get_model_color().a == 0.75f);
    }
    // The new colour shows on the decal at once, without another set_alpha call.
    model.set_model_color(0.5f, 0.25f, 1.0f, 0.5f);
    CHECK(model.get_view().get_colors()[0].g == 0.25f);
    CHECK(model.get_view().get_colors()[0].a == 0.5f);

}

TEST_CASE("model control: a second model replaces the first; a missing file leaves no picture")
{
    ModelFixture fixture;
    WriteModelFile("model_first.nif", {MakePart("TW1", NiPoint3(0, 0, 0), 4), MakeMesh("Seats")});
    c_ctrl_model model;
    model.set_services(&fixture.menus.services);
    model.init(nullptr);
    // The renderer reaches the control as its user data. The last test leaves this call out and
    // gets an error in place of a picture.
    model.set_user_data(fixture.menus.renderer);
    // Named before a model is there, and the binding is made when one is loaded. The loop below
    // expects it again after each replacement.
    model.set_node_name("Seats");
    // Taken after init, so the control's own decal is already counted; the release at the end must
    // bring the number down by one.
    const int decals = c_control::get_decal_init_count();

    model.set_object("model_first.nif", false);
    REQUIRE(model.get_window_camera().is_initialized());
    // Taken once with one model loaded. A replacement has to free as many objects as it creates,
    // so anything left behind in a round breaks the equality in that round.
    const int alive = NiRefObject::GetTotalObjectCount();
    for (int i = 0; i < 3; ++i)
    {
        // Marked before it goes: a fresh load carries the file's name. (The heap may hand the
        // freed node's address to the new one, so the addresses cannot tell.)
        model.get_object().get_node()->SetName("replaced");
        model.set_object("model_first.nif", false);
        REQUIRE(model.get_object().get_node());
        CHECK(std::string(model.get_object().get_node()->GetName()) == "Scene Root");
        CHECK(fixture.root->GetChildCount() == 1u); // the first model left the scene
        CHECK(NiRefObject::GetTotalObjectCount() == alive);
        CHECK(model.get_mesh_buffer().is_initialized());
    }

    // The load fails while a model is in place: the old model, its camera and its mesh binding
    // must go although nothing follows them.
    model.set_object("model_missing.nif", false);
    CHECK_FALSE(model.get_object().is_initialized());
    CHECK_FALSE(model.get_window_camera().is_initialized());
    CHECK_FALSE(model.get_mesh_buffer().is_initialized());
    CHECK(fixture.root->GetChildCount() == 0u);
    model.set_mesh_texture(nullptr); // no binding: nothing to texture
    fixture.TakeRenders();
    model.update(16);
    CHECK(fixture.TakeRenders() == 0);
    CHECK(MenuFixture::TakeErrors().find("could not open <model_missing.nif>") != std::string::npos);

    // Loads a model again so that release has a scene node to take out; the failed load had left
    // none.
    model.set_object("model_first.nif", false);
    CHECK(model.release(false));
    // The first call did the work, so the second reports that there was nothing to release.
    CHECK_FALSE(model.release(false));
    CHECK(fixture.root->GetChildCount() == 0u);
    CHECK(c_control::get_decal_init_count() == decals - 1);
    CHECK(model.get_behavior() == nullptr);
}

TEST_CASE("model control: without a renderer nothing is drawn; a refusing behaviour stops the window's load")
{
    ModelFixture fixture;
    WriteModelFile("model_bare.nif", {});
    c_ctrl_model model;
    model.set_services(&fixture.menus.services);
    model.init(nullptr);
    // No user data was set, so there is no renderer: the model itself still loads, but its window
    // camera stays uninitialised and an error is logged.
    model.set_object("model_bare.nif", false);
    CHECK(model.get_object().is_initialized());
    CHECK_FALSE(model.get_window_camera().is_initialized());
    CHECK(MenuFixture::TakeErrors().find("NULL renderer ptr") != std::string::npos);

    // The camera element stands before the object, and a second control follows, so the checks can
    // tell how far the load came: neither the model nor the second control may exist.
    MenuFixture::WriteScrambled("menu_refusing.cml", "<window\n"
                                                     "  <control type=model id=1 width=10 height=10\n"
                                                     "    <camera behavior=REFUSING>\n"
                                                     "    <object file=model_bare.nif>>\n"
                                                     "  <control type=model id=2 width=10 height=10>\n"
                                                     ">\n");
    RecordingWindow window;
    CHECK_FALSE(fixture.menus.Load(window, "menu_refusing.cml"));
    c_ctrl_model* refused = dynamic_cast<c_ctrl_model*>(window.find_control(1, true));
    REQUIRE(refused);
    // The script writes the name in capitals and the factory registered it in small letters, yet
    // the behaviour is found. It stays with the control although its load failed.
    CHECK(refused->get_behavior() != nullptr);
    CHECK_FALSE(refused->get_object().is_initialized()); // the elements after it were not read
    CHECK(window.find_control(2, true) == nullptr);
}
