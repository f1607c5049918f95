// The domain's mail, interval and locale settings: global parameters read
// and written through one YKGlobalParam per call. Most getters write their
// default back when the parameter is not set, so that it exists from then on
// (only after a read of the present: these reads carry no reference time).
#include <string>

#include "AppMgr/GlobalParamNames.h"
#include "AppMgr/Korvel.h"
#include "AppMgr/ApplProperty.h"
#include "AppMgr/ykGlobalParam.h"
#include "YKPlatformInfo.h"
#include "entities/PropertyEntity.h"

namespace {

// The SMTP port when neither the domain nor this machine names one.
constexpr unsigned short kDefaultSmtpPort = 25;

// Numbers are stored as an int: a setter keeps the low 32 bits as a signed
// value, a getter widens the stored int with its sign.
int writeParam(YKGlobalParam& gp, const std::string& name, const std::string& value, void* ctx)
{
    return gp.set(name, value, ctx);
}
template <class N>
int writeParam(YKGlobalParam& gp, const std::string& name, const N& value, void* ctx)
{
    return gp.set(name, static_cast<int>(static_cast<unsigned int>(value)), ctx);
}

int readParam(YKGlobalParam& gp, const std::string& name, std::string& value, void* ctx)
{
    return gp.get(name, value, ctx);
}
template <class N>
int readParam(YKGlobalParam& gp, const std::string& name, N& value, void* ctx)
{
    int stored = 0;
    int status = gp.get(name, stored, ctx);
    value = static_cast<N>(static_cast<long>(stored));
    return status;
}

}  // namespace

template <class Out, class SetArg>
int YKKorvel::getWithDefault(const std::string& name, Out& out, const Out& def,
                             int (YKKorvel::*setter)(SetArg, void*), void* ctx)
{
    clearErrors();
    Out value{};
    long readSeconds = 0;
    {
        YKGlobalParam gp;
        status_ = readParam(gp, name, value, ctx);
        readSeconds = gp.getRefTime();
    }
    if (status_ == YK_PROP_NOT_FOUND) {
        out = def;
        // Through the object's own setter, so that a subclass's takes effect;
        // it stores the status of the write.
        return status_ =
                   ykentity::writeBackDefault(readSeconds, 0, [&] { return (this->*setter)(def, ctx); });
    }
    out = status_ == 0 ? value : Out{};
    return status_;
}

template <class V>
int YKKorvel::setParam(const std::string& name, const V& value, bool preservePIT, void* ctx)
{
    clearErrors();
    YKGlobalParam gp;
    if (preservePIT) gp.setPreservePIT();
    return status_ = writeParam(gp, name, value, ctx);
}

int YKKorvel::getAlertSendersAddress(std::string& address, void* ctx)
{
    clearErrors();
    YKGlobalParam gp;
    status_ = gp.get(YK_ALERT_SENDERS_ADDRESS, address, ctx);
    if (status_ == YK_PROP_NOT_FOUND) {
        address = YK_DEFAULT_STR_PROP_VALUE;
        status_ = 0;
    }
    return status_;
}

// Leaves the object's status and error text as they were.
int YKKorvel::setAlertSendersAddress(const std::string& address, void* ctx)
{
    YKGlobalParam gp;
    return writeParam(gp, YK_ALERT_SENDERS_ADDRESS, address, ctx);
}

int YKKorvel::getOldSmtpServerPort(unsigned short& port, void*)
{
    YKPlatformInfo info;
    info.setFocus(YKPI_Focus::getFocus());
    unsigned long long value = 0;
    if (info.getNumber("Alert", "SmtpPort", value)) {
        port = static_cast<unsigned short>(value);
        return 0;
    }
    port = kDefaultSmtpPort;
    return info.getLastError();
}

// A domain without a stored port takes this machine's local one, or 25 when
// the machine has none (or names port 0): port 0 is never stored.
int YKKorvel::getSmtpServerPort(unsigned short& port, void* ctx)
{
    clearErrors();
    int stored = 0;
    long readSeconds = 0;
    {
        YKGlobalParam gp;
        status_ = gp.get(YK_ALERT_SMTP_PORT, stored, ctx);
        readSeconds = gp.getRefTime();
    }
    if (status_ == 0) {
        port = static_cast<unsigned short>(stored);
    } else if (status_ == YK_PROP_NOT_FOUND) {
        unsigned short local = 0;
        const int localStatus = getOldSmtpServerPort(local, ctx);
        port = (localStatus == 0 && local != 0) ? local : kDefaultSmtpPort;
        status_ = ykentity::writeBackDefault(readSeconds, 0, [&] { return setSmtpServerPort(port, ctx); });
    } else {
        port = 0;
    }
    return status_;
}

int YKKorvel::setSmtpServerPort(const unsigned short& port, void* ctx)
{
    if (port == 0) {
        clearErrors();
        errorString_ = "Invalid data.";
        return status_ = YK_INVALID_DATA;
    }
    return setParam(YK_ALERT_SMTP_PORT, port, false, ctx);
}

// getter, setter, value type, parameter, default written back
#define YK_KORVEL_PARAM(getter, setter, GetT, SetT, name, def, pit)                                     \
    int YKKorvel::getter(GetT& value, void* ctx)                                                        \
    {                                                                                                   \
        return getWithDefault(name, value, static_cast<GetT>(def), &YKKorvel::setter, ctx);                          \
    }                                                                                                   \
    int YKKorvel::setter(SetT value, void* ctx) { return setParam(name, value, pit, ctx); }

YK_KORVEL_PARAM(getSmtpMaxMessageSizeKB, setSmtpMaxMessageSizeKB, unsigned long, unsigned long,
                YK_ALERT_SMTP_MAX_MESSAGE_SIZE_KB, 0, false)
YK_KORVEL_PARAM(getDataReplicationUpdateMin, setDataReplicationUpdateMin, unsigned long, unsigned long,
                YK_DATA_REPL_UPDATE_MIN, 15, false)
YK_KORVEL_PARAM(getDataReplicationWatchdogMin, setDataReplicationWatchdogMin, unsigned long, unsigned long,
                YK_DATA_REPL_WATCHDOG_MIN, 10, false)
YK_KORVEL_PARAM(getDataClassificationUpdateMin, setDataClassificationUpdateMin, unsigned long, unsigned long,
                YK_DATA_CLASS_UPDATE_MIN, 5, false)
YK_KORVEL_PARAM(getKorvelLocale, setKorvelLocale, unsigned long, unsigned long, YK_KORVEL_LOCALE, 0, true)
YK_KORVEL_PARAM(getSmtpPassword, setSmtpPassword, std::string, const std::string&, YK_ALERT_SMTP_PASSWORD,
                YK_DEFAULT_STR_PROP_VALUE, false)
YK_KORVEL_PARAM(getIsSLLRequired, setIsSLLRequired, int, const int&, YK_ALERT_SMTP_IS_SSL, 0, false)
YK_KORVEL_PARAM(getIsStartTLS, setIsStartTLS, int, const int&, YK_ALERT_SMTP_START_TLS, 0, false)
YK_KORVEL_PARAM(getIsCredRequired, setIsCredRequired, int, const int&, YK_ALERT_SMTP_IS_CREDENTIAL, 0, false)
YK_KORVEL_PARAM(getSMTPUsername, setSMTPUsername, std::string, const std::string&, YK_ALERT_SMTP_USERNAME,
                YK_DEFAULT_STR_PROP_VALUE, false)
YK_KORVEL_PARAM(getSMTPDisplayName, setSMTPDisplayName, std::string, const std::string&,
                YK_ALERT_SMTP_DISPLAY_NAME, YK_DEFAULT_STR_PROP_VALUE, false)
#undef YK_KORVEL_PARAM
