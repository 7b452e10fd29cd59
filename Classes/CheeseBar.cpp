/*
 * Places two sibling nodes in the parent at one shared scale; afterwards only the indicator's
 * percentage changes, and copies of the returned value drive the same nodes.
 */
#include "CheeseBar.h"

#include "KIVImage.h"

using namespace engine;

CheeseBar CheeseBar::add(Node* parent, const CheeseBarPlacement& place) {
    CheeseBar bar;
    bar.background = KIVImage::imageAdd(kBackPicture);
    bar.background->setPosition(place.backPosition);
    bar.background->setScale(place.scaleX, place.scaleY);
    parent->addChild(bar.background, place.backZ);

    ProgressTimer* p = ProgressTimer::create(KIVImage::imageAdd(kCheesePicture));
    p->setScale(place.scaleX, place.scaleY);
    p->setBarChangeRate({1, 0});
    p->setMidpoint({0, 0});
    p->setPercentage(0);
    p->setPosition(place.barPosition);
    // With anchor (0, 0.5), barPosition marks the middle of the picture's left edge.
    p->setAnchorPoint(place.barAnchor);
    p->setType(ProgressTimerType::Bar);
    parent->addChild(p, place.barZ);
    bar.indicator = p;
    return bar;
}

void CheeseBar::addOneTenth() {
    if (!indicator) return;
    // A later setPercentage or showCheeses replaces this sum.
    const double next = static_cast<double>(indicator->getPercentage()) + 0.1;
    indicator->setPercentage(static_cast<float>(next));
}
