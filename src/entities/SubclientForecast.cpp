// Subclient: runtime forecasts and phase timings.
#include "AppMgr/Subclient.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/Client.h"
#include "AppMgr/DerivedProperties.h"
#include "AppMgr/SubclientMessages.h"
#include "AppMgr/adapters.h"
#include "EvDebug.h"
#include "entities/EntityAccessors.h"
#include "entities/PropertyEntity.h"
#include "entities/TimeZoneText.h"
#include "foundation/LogMask.h"
#include "entities/SubclientInternal.h"

// ---------------------------------------------------------------- runtime forecasts

namespace {

// The key of one phase combination: the operation types and the level widened
// with their sign for the three "%lu", the three integers for the "%d".
std::string phaseKey(const std::string& pattern, YKOpType first, YKOpType second, YKBkpLevel level, int a, int b,
                     int c)
{
    char key[512] = {};
    std::snprintf(key, sizeof key, pattern.c_str(), static_cast<unsigned long>(static_cast<long>(first)),
                  static_cast<unsigned long>(static_cast<long>(second)),
                  static_cast<unsigned long>(static_cast<long>(level)), a, b, c);
    return key;
}

// The values in decimal, each followed by the separator (trailing) or
// between them.
std::string joinInts(const std::vector<int>& values, bool trailing)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && !trailing)
            text += ',';
        text += std::to_string(values[i]);
        if (trailing)
            text += ',';
    }
    return text;
}

}  // namespace

// Runtimes and the calculation time are read as unsigned 64-bit numbers and
// keep their low 32 bits.
int Subclient::getForecastedRuntime(std::string key, unsigned int& runtime, void* ctx)
{
    return RowAccess::get<unsigned long long, YkAbsent::Default, YkHow::Plain>(*this, key, APPMGR_PROP_ULONG, runtime, 0U,
                                                                            0, ctx);
}

int Subclient::setForecastedRuntime(std::string key, unsigned int runtime, void* ctx)
{
    return RowAccess::set<YkPit::Off>(*this, key, APPMGR_PROP_ULONG, runtime, ctx);
}

int Subclient::getAnomalousRuntime(std::string key, unsigned int& runtime, void* ctx)
{
    return getForecastedRuntime(std::move(key), runtime, ctx);
}

int Subclient::setAnomalousRuntime(std::string key, unsigned int runtime, void* ctx)
{
    return setForecastedRuntime(std::move(key), runtime, ctx);
}

int Subclient::getArimaParamCalcTime(std::string key, int& time, void* ctx)
{
    return RowAccess::get<unsigned long long, YkAbsent::Default, YkHow::Plain>(*this, key, APPMGR_PROP_ULONG, time, 0, 0,
                                                                            ctx);
}

int Subclient::setArimaParamCalcTime(std::string key, int time, void* ctx)
{
    return RowAccess::set<YkPit::Off>(*this, key, APPMGR_PROP_ULONG, time, ctx);
}

// Every value is followed by ",", the last one too.
int Subclient::setArimaParam(std::string key, std::vector<int> params, void* ctx)
{
    return RowAccess::set<YkPit::Off>(*this, key, APPMGR_PROP_STRING, joinInts(params, true), ctx);
}

// The caller's text is emptied first and stays empty on any failure; an
// absent combination answers YK_PROP_NOT_FOUND.
int Subclient::getDynamicPhasePercentage(YKOpType first, YKOpType second, YKBkpLevel level, int a, int b, int c,
                                         std::string& text, void* ctx)
{
    return RowAccess::get<std::string, YkAbsent::NotFound, YkHow::Preset>(
        *this, phaseKey(YK_PROP_DYNAMIC_PHASE_PERCENTAGE, first, second, level, a, b, c), APPMGR_PROP_STRING, text,
        std::string(), 0, ctx);
}

int Subclient::getDynamicPhaseTimings(YKOpType first, YKOpType second, YKBkpLevel level, int a, int b, int c,
                                      std::string& text, void* ctx)
{
    return RowAccess::get<std::string, YkAbsent::NotFound, YkHow::Preset>(
        *this, phaseKey(YK_PROP_DYNAMIC_PHASE_TIMING, first, second, level, a, b, c), APPMGR_PROP_STRING, text,
        std::string(), 0, ctx);
}

int Subclient::setDynamicPhasePercentage(YKOpType first, YKOpType second, YKBkpLevel level, int a, int b, int c,
                                         const std::vector<int>& percentages, void* ctx)
{
    return RowAccess::set<YkPit::Keep>(*this, phaseKey(YK_PROP_DYNAMIC_PHASE_PERCENTAGE, first, second, level, a, b, c),
                                       APPMGR_PROP_STRING, joinInts(percentages, false), ctx);
}
