// Stages the shops for screenshots (scenes "FixtureCatShop", "FixtureDecorShop"): coins, two
// owned cats, opened décor slots with one variant in use, and the tab to show. It writes keys into
// the preference store, so run it with a throw-away --data-dir. The setting "fixtureShopTab" (a
// ShopTabEvent value) overrides `tab`.
#pragma once

#include "platform/game_object.h"

class ShopFixture : public engine::Component {
public:
    int gold = 650;
    int tab = 2;

    void Awake() override;
    void Start() override;
};
