#pragma once

#include <linux/capability.h>

// Root reads and writes through permission bits. Taking CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH out of the
// calling thread's effective set makes them bite again for root too, for the object's lifetime (the
// capabilities stay permitted and come back at the end); only that thread is affected, so the code under test
// must run on it. Where even that is refused, bite() is false and the test skips.
class TPermissionBitsBite final
{
public:
    TPermissionBitsBite();
    ~TPermissionBitsBite();
    TPermissionBitsBite(const TPermissionBitsBite&) = delete;
    TPermissionBitsBite& operator=(const TPermissionBitsBite&) = delete;

    // Tried, not assumed: a read-only folder refuses a new file.
    static bool bite();

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
};
