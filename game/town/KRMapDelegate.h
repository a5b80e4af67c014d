#pragma once

// The opener of the hired-miners map hears POPUP_RESULT_CLOSED here when the map closes.
class KRMapDelegate {
public:
    virtual ~KRMapDelegate() = default;
    virtual void mapButtonCallback(int result) = 0;
};
