#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace fixora {

// One Fixora Online status as the status chooser offers it.
struct FixoraStatus {
    std::int32_t id;
    const char* caption;  // UTF-8
};

// The chooser's rows, top to bottom. Two of them carry the id 70 with different captions,
// so a row is named by its place here, never by its id.
enum class FixoraRow : std::size_t {
    New,
    NeedsConfirmation,
    Confirmed,
    InRepair,
    AwaitingParts,
    NeedsSummary,
    Cancelled,
    DoneAwaitingPickup,
    PickedUp,
    OrderedOnline,
    InDiagnosis,
    AwaitingSpareParts,
    kCount
};

inline constexpr std::array<FixoraStatus, static_cast<std::size_t>(FixoraRow::kCount)>
    kFixoraStatuses = {{
        {30, "Nowe, oczekuje na diagnozę"},
        {40, "Wymaga potwierdzenia u klienta"},
        {50, "Potwierdzone, można zaczynać naprawę"},
        {60, "W trakcie naprawy"},
        {70, "Czeka na podzespoly serwisowe"},
        {80, "Wymaga podsumowania naprawy"},
        {91, "Anulowane"},
        {100, "Zakończone, czeka na odbiór"},
        {110, "Odebrane"},
        {15, "Zlecone przez internet, oczekuje na dostarczenie"},
        {35, "W trakcie diagnozy"},
        {70, "Oczekuje na części"},
    }};

constexpr const FixoraStatus& StatusOf(FixoraRow row) {
    return kFixoraStatuses[static_cast<std::size_t>(row)];
}

}  // namespace fixora
