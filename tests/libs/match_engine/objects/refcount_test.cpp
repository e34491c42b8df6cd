/*
 * Checks the reference counting of CAppRC with a probe object whose destructor adds one to an int
 * owned by the test. References are taken through CAppRCPtr, through a vector of such pointers or
 * by raw add_ref calls, and the tally is then compared with the destructions expected. The tally
 * lives outside the object because the object cannot be asked once it is gone.
 */
#include <doctest/doctest.h>

#include "libs/match_engine/objects/CAppRC.h"

#include <vector>

namespace
{
// Counts its destructions; may take a counted pointer to itself while being destroyed.
class counted_object : public CAppRC
{
public:
    explicit counted_object(int* destroyed, bool self_reference = false)
        : m_destroyed(destroyed)
        , m_self_reference(self_reference)
    {
    }
    ~counted_object() override
    {
        ++*m_destroyed;
        if (m_self_reference)
        {
            // With a plain count this pointer would take it from 0 to 1 and back to 0 at the end
            // of the block, starting a second delete.
            CAppRCPtr<counted_object> temporary(this);
            m_count_inside = get_ref_count();
        }
    }
    int m_count_inside = 0;

private:
    int* m_destroyed;
    bool m_self_reference;
};
} // namespace

TEST_CASE("counted object is destroyed exactly once, when its last pointer lets go")
{
    int destroyed = 0;
    {
        CAppRCPtr<counted_object> first(new counted_object(&destroyed));
        CHECK(first->get_ref_count() == 1);
        {
            CAppRCPtr<counted_object> second = first;
            CAppRCPtr<counted_object> third;
            third = second;
            CHECK(first->get_ref_count() == 3);
        }
        CHECK(first->get_ref_count() == 1);
        CHECK(destroyed == 0);
    }
    CHECK(destroyed == 1);

    std::vector<CAppRCPtr<counted_object>> holders;
    holders.push_back(CAppRCPtr<counted_object>(new counted_object(&destroyed)));
    // Both entries share one object, so the release lowers its count twice but destroys it once:
    // the tally goes from 1 to 2.
    holders.push_back(holders.back());
    ReleaseCAppRCVector(holders);
    CHECK(holders.empty());
    CHECK(destroyed == 2);
}

TEST_CASE("destroy_now destroys a counted object at once and spares static ones")
{
    int destroyed = 0;
    counted_object* object = new counted_object(&destroyed);
    object->add_ref();
    object->add_ref();
    object->add_ref();
    object->destroy_now();
    CHECK(destroyed == 1);

    counted_object* immune = new counted_object(&destroyed);
    immune->set_ref_count(-50);
    CHECK(immune->is_static());
    immune->add_ref();
    CHECK(immune->get_ref_count() == -50);
    immune->destroy_now();
    CHECK(destroyed == 1);

    counted_object* deep = new counted_object(&destroyed);
    deep->set_ref_count(-150); // below the static range: counted again
    CHECK_FALSE(deep->is_static());
    deep->add_ref();
    CHECK(deep->get_ref_count() == -149);

    // Out of the static range, destroy_now works on it again; with deep the tally goes from 1 to
    // 3.
    immune->set_ref_count(0);
    immune->destroy_now();
    deep->destroy_now();
    CHECK(destroyed == 3);
}

TEST_CASE("a pointer taken during destruction neither counts nor destroys again")
{
    int destroyed = 0;
    counted_object* object = new counted_object(&destroyed, true);
    {
        CAppRCPtr<counted_object> holder(object);
    }
    CHECK(destroyed == 1); // ASan reports a second destruction as a double free
}
