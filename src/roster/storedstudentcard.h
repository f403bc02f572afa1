#pragma once

#include <memory>
#include <typeinfo>

// A copy of a student's roster card of any copyable card type, kept by value
// in the registry's table without the registry depending on that type.
class StoredStudentCard final
{
public:
    StoredStudentCard() = default;

    template <typename Card>
    explicit StoredStudentCard(const Card &card)
        : m_card(std::make_shared<const Card>(card))
        , m_type(&typeid(Card))
    {
    }

    // Copies the stored card into `out` when it is of the same type; false otherwise.
    template <typename Card>
    bool copyTo(Card &out) const
    {
        if (!m_type || *m_type != typeid(Card))
            return false;
        out = *static_cast<const Card *>(m_card.get());
        return true;
    }

private:
    std::shared_ptr<const void> m_card;
    const std::type_info *m_type = nullptr;
};
