/*
 * Appends each sent message to a list in call order and does nothing else with it; the list grows
 * until clear.
 */
#pragma once

#include "engine/services/JavaBridge.h"

#include <vector>

namespace eng {

// The headless bridge: keeps every message for tests.
class RecordingJavaBridge : public JavaBridge {
public:
    struct Message {
        std::string name;
        Parameters parameters;
    };

    void sendMessage(const std::string& name, const Parameters& parameters) override
    {
        // Growing the vector can invalidate references to earlier elements.
        m_messages.push_back({ name, parameters });
    }

    const std::vector<Message>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    std::vector<Message> m_messages;
};

} // namespace eng
