#include "records/records.h"

#include <chrono>
#include <ctime>

namespace pelmora {

double NowAsOleDate() {
    using namespace std::chrono;
    // Local wall-clock time: the date is shown to the user as the time they played.
    const auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto offset = seconds(local.tm_gmtoff);
    const auto localTime = now + offset;
    // 1899-12-30 is 25569 days before 1970-01-01.
    const double days = duration<double>(localTime.time_since_epoch()).count() / 86400.0;
    return days + 25569.0;
}

}  // namespace pelmora
