#pragma once

// What the settings screen tells the scene layer that opened it. The town and the
// mine implement it; the settings screen lives above both, so the interface sits
// here where the pause screen, which hands the delegate on, can see it too.
class KRSettingsScreenDelegate {
public:
    virtual ~KRSettingsScreenDelegate() = default;
    virtual void settingButtonCallback(int code) = 0;
};

// The only code the settings screen sends.
inline constexpr int SETTINGS_LOGOUT = 9000006;
