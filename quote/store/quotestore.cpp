/*
 * Serves quotation parts out of a constant table by id. Ids from AuthorIdOffset up name an author,
 * ids from TextIdOffset up name a text, and smaller ids name a topic, each being the quotation's
 * number added to the offset. Lookups go through partOf(), which checks the number against
 * QuotationCount and picks the field by member pointer. The returned views point into string
 * literals, which have static storage, so they stay valid for the whole run.
 */
#include "quotestore.h"

#include <array>

namespace aphorel {

namespace {

// Each row is addressed by its position plus one, never by topic, so repeated topics do not clash.
struct Quotation {
    std::string_view topic;
    std::string_view text;
    std::string_view author;
};

// Well-known words whose authors died long ago. Topics may repeat: "Life" does.
constexpr std::array<Quotation, QuoteStore::QuotationCount> quotations { {
    { "Action", "Well done is better than well said.", "Benjamin Franklin" },
    { "Truth",
      "Truth is stranger than fiction, but it is because Fiction is obliged to stick to "
      "possibilities; Truth isn't.",
      "Mark Twain" },
    { "Temptation", "I can resist everything except temptation.", "Oscar Wilde" },
    { "Experience", "Experience is the name every one gives to their mistakes.", "Oscar Wilde" },
    { "Theatre", "All the world's a stage, and all the men and women merely players.", "William Shakespeare" },
    { "Fate", "The fault, dear Brutus, is not in our stars, but in ourselves, that we are underlings.",
      "William Shakespeare" },
    { "Forgiveness", "To err is human, to forgive divine.", "Alexander Pope" },
    { "Learning", "A little learning is a dangerous thing; drink deep, or taste not the Pierian spring.",
      "Alexander Pope" },
    { "Adversity", "These are the times that try men's souls.", "Thomas Paine" },
    { "Unity", "A house divided against itself cannot stand.", "Abraham Lincoln" },
    { "Charity",
      "With malice toward none, with charity for all, with firmness in the right as God gives us "
      "to see the right, let us strive on to finish the work we are in.",
      "Abraham Lincoln" },
    { "Life", "The mass of men lead lives of quiet desperation.", "Henry David Thoreau" },
    { "Simplicity",
      "Simplicity, simplicity, simplicity! I say, let your affairs be as two or three, and not a "
      "hundred or a thousand.",
      "Henry David Thoreau" },
    { "Consistency", "A foolish consistency is the hobgoblin of little minds.", "Ralph Waldo Emerson" },
    { "Vision", "Vision is the art of seeing things invisible.", "Jonathan Swift" },
    { "Patriotism", "Patriotism is the last refuge of a scoundrel.", "Samuel Johnson" },
    { "Life",
      "When a man is tired of London, he is tired of life; for there is in London all that life "
      "can afford.",
      "Samuel Johnson" },
    { "Money",
      "Annual income twenty pounds, annual expenditure nineteen nineteen and six, result "
      "happiness. Annual income twenty pounds, annual expenditure twenty pounds ought and six, "
      "result misery.",
      "Charles Dickens" },
    { "Marriage",
      "It is a truth universally acknowledged, that a single man in possession of a good fortune, "
      "must be in want of a wife.",
      "Jane Austen" },
    { "Power", "Power tends to corrupt, and absolute power corrupts absolutely.", "Lord Acton" },
    { "Contentment", "We must cultivate our garden.", "Voltaire" },
    { "Love", "'Tis better to have loved and lost than never to have loved at all.", "Alfred Tennyson" },
    { "Health", "Health is the vital principle of bliss, and exercise, of health.", "James Thomson" },
    { "Certainty", "In this world nothing can be said to be certain, except death and taxes.", "Benjamin Franklin" },
    { "Mankind",
      "No man is an island, entire of itself; every man is a piece of the continent, a part of "
      "the main.",
      "John Donne" },
    { "Reading",
      "Some books are to be tasted, others to be swallowed, and some few to be chewed and "
      "digested.",
      "Francis Bacon" },
    { "History", "Those who cannot remember the past are condemned to repeat it.", "George Santayana" },
    { "Science", "If I have seen further it is by standing on the shoulders of Giants.", "Isaac Newton" },
    { "Diplomacy", "Speak softly and carry a big stick; you will go far.", "Theodore Roosevelt" },
    { "Books", "I cannot live without books.", "Thomas Jefferson" },
    { "Beauty", "A thing of beauty is a joy for ever.", "John Keats" },
    { "Brevity", "Brevity is the soul of wit.", "William Shakespeare" },
} };

// part is a pointer to one of the three fields, so one range check serves all of them.
std::optional<std::string_view> partOf(int number, std::string_view Quotation::*part)
{
    // Numbers start at 1, so 0, negatives and anything past QuotationCount give nullopt rather
    // than an out-of-range read.
    if (number < 1 || number > QuoteStore::QuotationCount)
        return std::nullopt;
    return quotations[static_cast<std::size_t>(number - 1)].*part;
}

} // namespace

std::optional<std::string_view> QuoteStore::text(std::int16_t id)
{
    // The author test comes first, so an id that reaches both offsets counts as an author. The
    // number is what lies past the offset: AuthorIdOffset + 1 gives "Benjamin Franklin".
    if (id >= AuthorIdOffset)
        return partOf(id - AuthorIdOffset, &Quotation::author);
    // For example, TextIdOffset + 20 gives the text of row 20, the one on power.
    if (id >= TextIdOffset)
        return partOf(id - TextIdOffset, &Quotation::text);
    // Below TextIdOffset the id is the number itself, so 12 and 17 both give the topic "Life".
    return partOf(id, &Quotation::topic);
}

} // namespace aphorel
