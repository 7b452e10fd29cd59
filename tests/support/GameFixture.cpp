/*
 * Runs the real game inside a test, cut off from what other tests left behind. SetUp points files
 * and settings at a temp folder, fixes the random seed and language, and empties the shared
 * caches; boot() then starts the game through its entry points. Tests look for nodes by walking
 * the running scene's tree, and read the platform side from the recorded audio and Java lookups.
 * TearDown takes the game down before the engine, and the settings before their folder.
 */
#include "support/GameFixture.h"

#include "engine/services/GLView.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Animation.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/base/TaskQueue.h"
#include "engine/core/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Jni.h"
#include "engine/services/Language.h"
#include "engine/services/MessageBox.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "engine/services/Transition.h"

#ifdef WHISKERBY_HAS_GAME
#include "Globals.h"
#include "NativeEntry.h"
#include "engine/services/Application.h"
#endif

using namespace engine;
namespace fs = std::filesystem;

namespace testing_support {

namespace {
// A plain function without access to a fixture object, so the log it fills is static. JavaCall
// copies the three strings.
void recordLookup(const char* cls, const char* method, const char* sig) {
    GameFixture::javaCalls().push_back(JavaCall{cls, method, sig});
}

// Parents come before their children, so the finders below that return the first match prefer the
// outermost node.
void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (Node* c : n->getChildren()) collect(c, out);
}
}  // namespace

// One list for the whole process; SetUp empties it for each test.
std::vector<JavaCall>& GameFixture::javaCalls() {
    static std::vector<JavaCall> calls;
    return calls;
}

void GameFixture::SetUp() {
    EngineFixture::SetUp();
    // No analytics traffic leaves a test.
    unsetenv("WHISKERBY_ANALYTICS_TID");
    unsetenv("WHISKERBY_ANALYTICS_ENDPOINT");
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and
    // not a string literal.
    char tmpl[] = "/tmp/whiskerby-test-XXXXXX";
    m_dataDir = mkdtemp(tmpl) ? tmpl : "/tmp";
    FileUtils::instance().setWritablePath(m_dataDir);
#ifdef WHISKERBY_ASSETS_DIR
    FileUtils::instance().setSearchPaths({WHISKERBY_ASSETS_DIR});
#endif
    // Needs m_dataDir from above, so each test works on its own settings file.
    Settings::instance().reopenForTests(m_dataDir + "/settings.sqlite");
    seedRandom(1234);
    setLanguageOverride("en");
    m_audio = &RecordingAudioBackend::install();
    clearRecordedMessageBoxes();
    javaCalls().clear();
    JniHelper::setLookupObserver(&recordLookup);
    // These caches outlive a test, so what an earlier one loaded would otherwise still be found.
    TextureCache::instance().removeAllTextures();
    SpriteFrameCache::instance().removeSpriteFrames();
    AnimationCache::instance().removeAllAnimations();
#ifdef WHISKERBY_HAS_GAME
    resetGlobalsToInitialValues();
#endif
}

void GameFixture::TearDown() {
    TextureCache::instance().finishPreloads();  // nothing decoded for this test joins the next one
    JniHelper::setLookupObserver(nullptr);
#ifdef WHISKERBY_HAS_GAME
    whiskerby_resetForTests();
#endif
    EngineFixture::TearDown();
    // Runs what is still queued now, so that no leftover task fires in the middle of the next
    // test.
    TaskQueue::renderThread().runPending();
    // The database file lies in m_dataDir, so it is closed before the folder is removed.
    Settings::instance().close();
    std::error_code ec;
    fs::remove_all(m_dataDir, ec);
}

void GameFixture::boot(int frameWidth, int frameHeight) {
#ifdef WHISKERBY_HAS_GAME
    // Clears away a running game first, so a test may boot several times. The view reset also
    // drops the 480x320 frame from the base fixture; the frame size passed in takes its place.
    whiskerby_resetForTests();
    Director::instance().reset();
    GLView::shared().reset();
    whiskerby_onLoad();
    whiskerby_rendererInit(frameWidth, frameHeight);
    step(1);
#else
    (void)frameWidth;
    (void)frameHeight;
    // FAIL only returns from boot(); the calling test goes on unless it checks for the failure.
    FAIL() << "the game is not built";
#endif
}

void GameFixture::restartProcess() {
#ifdef WHISKERBY_HAS_GAME
    resetGlobalsToInitialValues();
#endif
    // Closing and reopening the same file keeps saved settings while the globals start over. The
    // boot that follows uses the default frame size, whatever the earlier boot used.
    Settings::instance().close();
    Settings::instance().reopenForTests(m_dataDir + "/settings.sqlite");
    boot();
}

void GameFixture::tapNode(const Node* node, int id) {
    const Size s = node->getContentSize();
    // The centre is taken in the node's own space, (30, 20) for a 60x40 node, and then carried
    // through its parents' transforms to a design point.
    tap(node->convertToWorldSpace({s.width / 2, s.height / 2}), id);
}

void GameFixture::background() {
    GLView::shared().cancelAllTouches();  // as the platform does first
    // Before a boot there may be no application; then only the touches are cancelled.
    if (Application* app = Application::sharedApplication()) app->applicationDidEnterBackground();
}

void GameFixture::foreground() {
    if (Application* app = Application::sharedApplication()) app->applicationWillEnterForeground();
}

Scene* GameFixture::runningScene() const {
    Scene* s = Director::instance().getRunningScene();
    // During a transition the finders search the incoming scene, so a test can look at the next
    // screen without waiting for the animation to end.
    if (auto* t = dynamic_cast<TransitionScene*>(s)) return t->inScene();
    return s;
}

// Walks the tree anew on each call. The pointers are borrowed and hold only as long as the nodes
// stay in the scene.
std::vector<Node*> GameFixture::allNodes() const {
    std::vector<Node*> out;
    if (Scene* s = runningScene()) collect(s, out);
    return out;
}

Node* GameFixture::nodeByTag(int tag) const {
    for (Node* n : allNodes())
        if (n->getTag() == tag) return n;
    return nullptr;
}

std::vector<Sprite*> GameFixture::spritesWithPicture(const std::string& file) const {
    std::vector<Sprite*> out;
    for (Node* n : allNodes())
        if (auto* s = dynamic_cast<Sprite*>(n); s && s->textureFileName() == file) out.push_back(s);
    return out;
}

Sprite* GameFixture::spriteWithPicture(const std::string& file) const {
    auto all = spritesWithPicture(file);
    return all.empty() ? nullptr : all.front();
}

MenuItemSprite* GameFixture::itemWithPicture(const std::string& file) const {
    for (Node* n : allNodes()) {
        auto* item = dynamic_cast<MenuItemSprite*>(n);
        if (!item) continue;
        // Finds the item itself rather than its sprite. An item whose normal image is missing or
        // not a sprite is passed over, because the cast gives null.
        if (auto* s = dynamic_cast<Sprite*>(item->getNormalImage()); s && s->textureFileName() == file) return item;
    }
    return nullptr;
}

Label* GameFixture::labelWithText(const std::string& text) const {
    for (Node* n : allNodes())
        if (auto* l = dynamic_cast<Label*>(n); l && l->getString() == text) return l;
    return nullptr;
}

// Compares the method name only, whatever the class or signature. Booting again does not clear the
// log, so lookups from an earlier boot in the same test count too.
bool GameFixture::askedJava(const std::string& method) const {
    for (const JavaCall& c : javaCalls())
        if (c.method == method) return true;
    return false;
}

}  // namespace testing_support
