#include "XMLDecoder.h"

int XMLDecoder::initialize()
{
    return QM_SUCCESS;
}

int XMLDecoder::unSerialize(QMMessageBase& message, const std::string& xml, const void*)
{
    return message.unserialize(xml);
}

int XMLDecoder::unSerialize(QMMessageBase* message, const std::string& xml, const void* contextInfo)
{
    if (message == nullptr)
        return QM_ERR_BAD_ARGUMENT;
    return unSerialize(*message, xml, contextInfo);
}
