/*
 * Tests the notification centre through small observers that write their names into a diary, so
 * one comparison shows who heard a post and in which order. The centre is a single shared
 * instance, and registrations left behind would leak into later tests; each observer therefore
 * removes itself when it is destroyed. The diary belongs to the fixture and so outlives the
 * observers, which are locals of the test bodies.
 */
#include "engine/services/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::NotificationCenter;
using engine::Ref;

namespace {

// An observer that writes its name into a shared diary and then runs
// whatever the test asks of it.
class Observer : public Ref {
public:
    Observer(std::string name, std::vector<std::string>* diary) : m_name(std::move(name)), m_diary(diary) {}
    ~Observer() override { NotificationCenter::instance().removeAllObservers(this); }

    void onEvent(Ref* object) {
        m_diary->push_back(m_name);
        m_lastObject = object;
        // Runs after the diary entry, so an observer that removes itself or others here has
        // already been noted as having heard the post.
        if (m_then) m_then();
    }
    void observe(const std::string& event, Ref* filter = nullptr) {
        NotificationCenter::instance().addObserver(this, callfuncO_selector(Observer::onEvent), event, filter);
    }

    std::function<void()> m_then;
    Ref* m_lastObject = nullptr;

private:
    std::string m_name;
    std::vector<std::string>* m_diary;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter& centre() { return NotificationCenter::instance(); }
    std::vector<std::string> m_diary;
};

}  // namespace

TEST_F(NotificationCenterTest, HelloNotificationCenter) {
    Observer layer("layer", &m_diary);

    // Observe a name; every post of it calls the selector.
    centre().addObserver(&layer, callfuncO_selector(Observer::onEvent), "event_come_to_foreground");
    centre().postNotification("event_come_to_foreground");
    centre().postNotification("something else");
    EXPECT_EQ(m_diary, std::vector<std::string>{"layer"});

    // Before the observer dies it removes itself.
    centre().removeObserver(&layer, "event_come_to_foreground");
    centre().postNotification("event_come_to_foreground");
    EXPECT_EQ(m_diary.size(), 1u);
}

TEST_F(NotificationCenterTest, ObserversHearInTheOrderTheyWereAddedAndOnlyOnce) {
    Observer a("a", &m_diary), b("b", &m_diary);
    a.observe("tick");
    b.observe("tick");
    a.observe("tick");  // a second add changes nothing
    centre().postNotification("tick");
    EXPECT_EQ(m_diary, (std::vector<std::string>{"a", "b"}));
}

// A filter of null means every post matches. An observer with a filter hears only posts carrying
// that same object, so a post without an object does not reach it.
TEST_F(NotificationCenterTest, FilterPassesOnlyPostsOfItsObject) {
    Ref sender, other;
    Observer any("any", &m_diary), filtered("filtered", &m_diary);
    any.observe("hit");
    filtered.observe("hit", &sender);

    struct Case { Ref* object; std::vector<std::string> heard; };
    const Case kCases[] = {
        {&sender, {"any", "filtered"}},
        {&other, {"any"}},
        {nullptr, {"any"}},
    };
    for (const Case& c : kCases) {
        m_diary.clear();
        centre().postNotification("hit", c.object);
        EXPECT_EQ(m_diary, c.heard);
        EXPECT_EQ(any.m_lastObject, c.object);
    }
}

// The first post must skip c, which b removes before its turn, and must not reach late, which
// joins while the post is running. The second post starts from the changed list, where a and c are
// gone and late stands last.
TEST_F(NotificationCenterTest, ObserversMayChangeTheListDuringAPost) {
    Observer a("a", &m_diary), b("b", &m_diary), c("c", &m_diary), late("late", &m_diary);
    a.observe("go");
    b.observe("go");
    c.observe("go");
    a.m_then = [&] { centre().removeObserver(&a, "go"); late.observe("go"); };  // itself out, a new one in
    b.m_then = [&] { centre().removeAllObservers(&c); };                    // another out before its turn

    centre().postNotification("go");
    EXPECT_EQ(m_diary, (std::vector<std::string>{"a", "b"}));

    m_diary.clear();
    centre().postNotification("go");
    EXPECT_EQ(m_diary, (std::vector<std::string>{"b", "late"}));
}

TEST_F(NotificationCenterTest, RemoveAllTakesEveryNameOfOneTarget) {
    Observer a("a", &m_diary), b("b", &m_diary);
    a.observe("one");
    a.observe("two");
    b.observe("one");
    // The result is the number of registrations removed: two names for a, while b's registration
    // under the shared name stays.
    EXPECT_EQ(centre().removeAllObservers(&a), 2);
    EXPECT_FALSE(centre().isObserving(&a, "one"));
    EXPECT_TRUE(centre().isObserving(&b, "one"));
    centre().removeObserver(&a, "never added");  // harmless
}
