// The regular expressions of the mailbox-style cloud subclients as a list:
// the texts of the App::GoogleSubclient message stored under
// "Regular Expression".
#include "AppMgr/CloudAppSubclients.h"

#include "agents/subclients/SubclientFamilyInternal.h"

int MailboxCloudSubclient::getRegularExp(std::list<std::string>& expressions, void* ctx)
{
    std::string text;
    const int read = getRegularExp(text, ctx);
    if (read != 0) return read;
    // Nothing stored (or an empty text): no message to read, the list stays.
    if (text.empty()) return 0;
    return guarded("MailboxCloudSubclient::getRegularExp", [&] {
        App::GoogleSubclient message;
        const int parsed = message.unserialize(text);
        if (parsed != 0) return parsed;
        const std::vector<std::string>& texts = ykmsg::texts(message, ykmsg::kGoogleSubclientRegexes);
        expressions.assign(texts.begin(), texts.end());
        return 0;
    });
}
