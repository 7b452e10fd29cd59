// Sharing: the app shares nothing, so every member does nothing.
#pragma once

namespace engine {
class Node;
}

class KIVShare {
public:
    static void KIVFacebook() {}
    static void KIVTwitter() {}
    static void KIVInstagram() {}
    static void KIVEmail() {}
    static void KIVSaveImageInAlbum() {}
    static void KIVTakePhoto(engine::Node*) {}
    static void KIVShareKitDelegate() {}
    static void KIVLogout() {}
};
