// The plumbing every entity with a property cache repeats, kept once: the
// stored status and error text of the last operation, the platform word the
// interface fetches write, the reference time properties are read as of,
// copying of those, the direct interface getter and the preconfigured call
// builder of the back-end road.
//
// A class takes it as a non-virtual, protected base. It has no virtual
// function, so it adds nothing to the class's virtual table; its members are
// what the class's own public getters (getErrorString, getRefTime, the
// status getter) hand out. The property road over it (load once, write,
// remove, the load's callbacks) is in the library's sources.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "AppMgr/BackendCall.h"
#include "AppMgr/YKDate.h"

class YkEntityPlumbing {
public:
    // ---- status and error text ------------------------------------------
    void clearStatus()
    {
        status_ = 0;
        errorText_.clear();
    }
    int getStoredStatus() const { return status_; }
    // Stores status with its text; returns status.
    int storeStatus(int status, const std::string& text)
    {
        errorText_ = text;
        return status_ = status;
    }
    // Runs f (returning the int status) and stores its status; an exception
    // becomes YK_NEW_UNKNOWN_EXCEPTION with its text, logged under label.
    template <class F>
    int guarded(const char* label, F&& f)
    {
        return ykNoThrow(status_, errorText_, label, std::forward<F>(f));
    }

    // ---- platform word --------------------------------------------------
    // Bit 0 of the word the last interface fetch wrote: the Ruvadare.
    bool onRuvadare() const { return (platformType_ & 1UL) != 0; }

    // ---- reference time (null: now) -------------------------------------
    // Properties are read as of the reference time. A write or a removal
    // through the object still changes the present (the store keeps the
    // history), and the object's reads keep answering as of its reference
    // time: after the change the cache is loaded again as of that time, so
    // the object answers what a fresh object with the same time answers,
    // not the value it wrote.
    YKDate* refTime() const { return refTime_.get(); }
    // Seconds of the reference time, 0 when there is none.
    long refSeconds() const { return refTime_ ? refTime_->toUnixTime() : 0; }
    // Keeps a copy of date. True when that changed the reference time (a
    // first date or a different one): what was loaded as of the old time is
    // then out of date. An equal date changes nothing.
    bool changeRefTime(const YKDate& date)
    {
        if (!refTime_) {
            refTime_ = std::make_unique<YKDate>(date);
            return true;
        }
        if (*refTime_ != date) {
            *refTime_ = date;
            return true;
        }
        return false;
    }
    // Drops the reference time; true when there was one.
    bool dropRefTime()
    {
        if (!refTime_) return false;
        refTime_.reset();
        return true;
    }

    // ---- the back-end road ----------------------------------------------
    // The body of a direct interface getter: a new interface object from the
    // loaded back end's entry point, owned by the caller; null with
    // YK_GET_INTERFACE_FAILED (logged under label) when there is none.
    template <class Iface>
    Iface* directInterface(const char* label)
    {
        return ykDirectInterface<Iface>(platformType_, status_, errorText_, label);
    }
    // The call builder preconfigured with this status, error text, platform
    // word and the object's own interface getter (the direct road).
    template <class Iface, class Getter>
    YkBackendCall<Iface> backendCall(Getter&& getter)
    {
        YkBackendCall<Iface> call(status_, errorText_);
        call.platformType(platformType_).getter(std::forward<Getter>(getter));
        return call;
    }
    template <class Iface, class Getter>
    YkBackendCall<Iface> backendCall(Getter&& getter, YkAccessFlags access, const char* label)
    {
        YkBackendCall<Iface> call = backendCall<Iface>(std::forward<Getter>(getter));
        call.access(access).label(label);
        return call;
    }

protected:
    YkEntityPlumbing() = default;
    // A copy holds everything, the reference time as a date of its own.
    YkEntityPlumbing(const YkEntityPlumbing& other)
        : status_(other.status_),
          errorText_(other.errorText_),
          platformType_(other.platformType_),
          refTime_(copyOf(other.refTime_))
    {
    }
    // An assignment takes the error text, the platform word and the
    // reference time (a date of its own); the stored status stays (a class
    // that hands the status over too assigns it itself).
    YkEntityPlumbing& operator=(const YkEntityPlumbing& other)
    {
        if (this == &other) return *this;
        std::unique_ptr<YKDate> date = copyOf(other.refTime_);
        errorText_ = other.errorText_;
        platformType_ = other.platformType_;
        refTime_ = std::move(date);
        return *this;
    }
    ~YkEntityPlumbing() = default;

    int status_ = 0;
    std::string errorText_;
    unsigned long platformType_ = 0;   // written by every interface fetch; bit 0: the Ruvadare
    std::unique_ptr<YKDate> refTime_;  // null: now

private:
    static std::unique_ptr<YKDate> copyOf(const std::unique_ptr<YKDate>& from)
    {
        return from ? std::make_unique<YKDate>(*from) : nullptr;
    }
};
