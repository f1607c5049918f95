// XMLDecoder: parses a message's XML text into a message object.
#ifndef YK_XMLDECODER_H
#define YK_XMLDECODER_H

#include "QMMessageBase.h"

#include <string>

class XMLDecoder {
public:
    XMLDecoder() = default;
    virtual ~XMLDecoder() = default;

    // Prepares the decoder; 0.
    int initialize();

    // Parses `xml` into `message` (QMMessageBase::unserialize); the context
    // information is accepted for compatibility and not used.  0 on success,
    // a QMMessageStatus otherwise (QM_ERR_BAD_ARGUMENT for a null message).
    int unSerialize(QMMessageBase& message, const std::string& xml, const void* contextInfo = nullptr);
    int unSerialize(QMMessageBase* message, const std::string& xml, const void* contextInfo = nullptr);
};

#endif
