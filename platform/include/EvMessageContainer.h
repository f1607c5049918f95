// An event message of the event library: a message id from the event
// catalogue and its ordered integer arguments.
#ifndef YK_EVMESSAGECONTAINER_H
#define YK_EVMESSAGECONTAINER_H

#include <cstdint>

#include "ArgumentInfo.h"

class EvMessageContainer {
public:
    EvMessageContainer() = default;
    explicit EvMessageContainer(int messageId) : m_messageId(messageId) {}

    // Appends an int (argument code 5) or a 64-bit value (argument code 9).
    EvMessageContainer& operator<<(int value);
    EvMessageContainer& operator<<(std::int64_t value);

    int GetMessageID() const { return m_messageId; }
    // Sets the id; clear empties the arguments.
    void SetMessageID(int messageId, bool clear);

    const ArgumentInfo& Arguments() const { return m_arguments; }

private:
    int m_messageId = 0;
    ArgumentInfo m_arguments;
};

#endif
