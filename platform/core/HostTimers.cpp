/*
 * Keeps periodic timers in a map by owner and id for a loop that asks PollTimeout how long to wait
 * and then calls FireDue.
 */
#include "HostTimers.h"

#include <algorithm>
#include <vector>

void CHostTimers::Start(const void* owner, std::uintptr_t id, unsigned period,
                        std::function<void()> tick)
{
    const std::chrono::milliseconds every(period);
    timers[Key{owner, id}] = Timer{every, Clock::now() + every, std::move(tick)};
}

void CHostTimers::Stop(const void* owner)
{
    for (auto it = timers.begin(); it != timers.end();)
        it = it->first.first == owner ? timers.erase(it) : std::next(it);
}

int CHostTimers::PollTimeout(Clock::time_point now, std::chrono::milliseconds longest) const
{
    Clock::time_point next = now + longest;
    for (const auto& [key, timer] : timers)
        next = std::min(next, timer.due);
    // next starts at now + longest, so only kForever with no earlier timer gets here.
    if (next >= now + kForever)
        return -1;
    if (next <= now)
        return 0;
    // With 1.2 ms left this gives 2.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
}

void CHostTimers::FireDue(Clock::time_point now)
{
    // A tick may start or stop timers: fire from a list taken first.
    std::vector<Key> due;
    for (auto& [key, timer] : timers) {
        if (timer.due <= now) {
            // Counted from now, not from the missed time: a 20 ms timer due at 100 but served at
            // 175 ticks once and is next due at 195.
            timer.due = now + timer.period;
            due.push_back(key);
        }
    }
    for (const Key& key : due) {
        // Looked up again because an earlier tick in this round may have stopped it.
        const auto found = timers.find(key);
        if (found != timers.end())
            found->second.tick();
    }
}
