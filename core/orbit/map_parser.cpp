/*
 * Turns formula text into a postfix program in one pass, without building a tree. A scanner keeps
 * one token of lookahead, and the grammar methods, layered by precedence, append each operation
 * after its operands, so 2+3*x becomes 2 3 x * +. Each grammar method expects its first token to
 * be waiting, leaves the first token it does not own, and returns false on an error, which its
 * callers pass straight up, so the first error is the one reported. ParseMap checks the length,
 * runs the parser, checks the stack need and wraps the program in a map.
 */
#include "map_parser.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <system_error>
#include <utility>
#include <vector>

#include "map_program.h"
#include "std_compat.h"

namespace tarvel {

namespace {

// An unknown name is quoted up to this many characters.
constexpr std::size_t kMaxQuotedName = 24;

// Bad is a character outside the grammar. It is a token rather than a scanner error, so the method
// that meets it reports it at its position.
enum class TokenKind { End, Number, Name, Symbol, Bad };

struct Token {
    TokenKind kind = TokenKind::End;
    int position = 1;  // from 1
    // A view into the parsed text, which must outlive the token; empty at the end.
    std::string_view text;
    char symbol = 0;  // for Symbol and Bad
};

// Plain ASCII comparison: it ignores the locale and, unlike std::isdigit, is defined for negative
// char values.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The underscore counts as a letter, so a_b is one unknown name and not a name followed by a bad
// character.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Name() reads two arguments when `arguments` is 2 and one otherwise, so a function with another
// count needs a change there too.
struct Function {
    std::string_view name;
    MapOp op;
    int arguments;
};

constexpr Function kFunctions[] = {
    {"sin", MapOp::Sin, 1}, {"cos", MapOp::Cos, 1}, {"tan", MapOp::Tan, 1},
    {"exp", MapOp::Exp, 1}, {"log", MapOp::Log, 1}, {"sqrt", MapOp::Sqrt, 1},
    {"abs", MapOp::Abs, 1}, {"min", MapOp::Min, 2}, {"max", MapOp::Max, 2},
};

// Matches the whole name and its case, so Sin is not found. The pointer is into the static table
// and stays valid; null means no such function.
const Function* FindFunction(std::string_view name) {
    for (const Function& function : kFunctions) {
        if (function.name == name) {
            return &function;
        }
    }
    return nullptr;
}

// Both precisions are stored, so a long double run does not start from a constant already rounded
// to double.
MapInstruction ConstantInstruction(double value, long double valueLong) {
    MapInstruction instruction;
    instruction.op = MapOp::Constant;
    instruction.constant = value;
    instruction.constantLong = valueLong;
    return instruction;
}

// Serves one text once: Parse() uses up the tokens and appends to m_code without clearing it.
class FormulaParser {
  public:
    explicit FormulaParser(std::string_view text) : m_text(text) { Advance(); }

    // The program, or nothing with m_error set.
    bool Parse() {
        // Text of blanks alone also ends here, as the scanner has skipped them.
        if (m_token.kind == TokenKind::End) {
            return Fail("empty formula", 1);
        }
        if (!Expression(0)) {
            return false;
        }
        // A complete expression can stop before the end of the text: 2x parses the 2 and leaves
        // the name x, reported as an operator missing at 2.
        if (m_token.kind == TokenKind::End) {
            return true;
        }
        return FailAfterOperand();
    }

    // Whole only after Parse() has returned true; after an error it may hold a partial program.
    // Not const, so that ParseMap can move it out.
    std::vector<MapInstruction>& Code() { return m_code; }
    const std::string& Error() const { return m_error; }
    int Position() const { return m_position; }

  private:
    void Advance() {
        while (m_next < m_text.size() && (m_text[m_next] == ' ' || m_text[m_next] == '\t')) {
            ++m_next;
        }
        m_token = Token{};
        // Taken after the blanks, so it points at the token itself, or one past the text at the
        // end. ParseMap's length limit keeps it within an int.
        m_token.position = static_cast<int>(m_next) + 1;
        if (m_next >= m_text.size()) {
            return;
        }
        const std::size_t start = m_next;
        const char c = m_text[m_next];
        // A point starts a number only when a digit follows: .5 is a number, a lone point is Bad.
        // A number may end in a point, as in 1. with nothing after it.
        if (IsDigit(c) || (c == '.' && m_next + 1 < m_text.size() && IsDigit(m_text[m_next + 1]))) {
            m_next = NumberEnd(m_next);
            m_token.kind = TokenKind::Number;
        } else if (IsLetter(c)) {
            while (m_next < m_text.size() &&
                   (IsLetter(m_text[m_next]) || IsDigit(m_text[m_next]))) {
                ++m_next;
            }
            m_token.kind = TokenKind::Name;
        } else {
            ++m_next;
            m_token.symbol = c;
            static constexpr std::string_view kSymbols = "+-*/^(),";
            m_token.kind =
                kSymbols.find(c) != std::string_view::npos ? TokenKind::Symbol : TokenKind::Bad;
        }
        m_token.text = m_text.substr(start, m_next - start);
    }

    // digits [. digits] [e [+-] digits], or . digits [...]; an e without
    // digits after it is not part of the number.
    std::size_t NumberEnd(std::size_t at) const {
        const auto digits = [this](std::size_t from) {
            while (from < m_text.size() && IsDigit(m_text[from])) {
                ++from;
            }
            return from;
        };
        at = digits(at);
        if (at < m_text.size() && m_text[at] == '.') {
            at = digits(at + 1);
        }
        // The end moves past the e only once a digit is seen: 2e-3 is one number, but 2e ends
        // after the 2 and leaves e as a name.
        if (at < m_text.size() && (m_text[at] == 'e' || m_text[at] == 'E')) {
            std::size_t exponent = at + 1;
            if (exponent < m_text.size() && (m_text[exponent] == '+' || m_text[exponent] == '-')) {
                ++exponent;
            }
            if (exponent < m_text.size() && IsDigit(m_text[exponent])) {
                at = digits(exponent);
            }
        }
        return at;
    }

    bool IsSymbol(char symbol) const {
        return m_token.kind == TokenKind::Symbol && m_token.symbol == symbol;
    }

    bool StartsOperand() const {
        return m_token.kind == TokenKind::Number || m_token.kind == TokenKind::Name ||
               IsSymbol('(');
    }

    bool Fail(std::string what, int position) {
        m_error = std::move(what);
        m_position = position;
        return false;
    }

    bool FailAt(const std::string& what) {
        return Fail(what + " at " + std::to_string(m_token.position), m_token.position);
    }

    bool FailUnexpected() {
        // Control characters and the bytes of non-ASCII text fall outside this range whether char
        // is signed or not, so they are reported without being quoted.
        if (m_token.symbol >= ' ' && m_token.symbol <= '~') {
            return FailAt(std::string("unexpected '") + m_token.symbol + "'");
        }
        return FailAt("unexpected character");
    }

    // Something other than an operator or the end where an operand ended.
    bool FailAfterOperand() {
        if (StartsOperand()) {
            return FailAt("operator missing");
        }
        return FailUnexpected();
    }

    // The error depends on what stands in the way: (x r) lacks an operator, sin(x, r) has an
    // unexpected comma at 6, and min(x) lacks its comma at 6.
    bool Expect(char symbol) {
        if (IsSymbol(symbol)) {
            Advance();
            return true;
        }
        if (StartsOperand()) {
            return FailAt("operator missing");
        }
        if (m_token.kind == TokenKind::Bad ||
            (m_token.kind == TokenKind::Symbol && symbol == ')' && m_token.symbol == ',')) {
            return FailUnexpected();
        }
        return FailAt(std::string("'") + symbol + "' missing");
    }

    void Emit(MapOp op) {
        MapInstruction instruction;
        instruction.op = op;
        m_code.push_back(instruction);
    }

    // Emitting after each right operand groups to the left: x-r-1 becomes x r - 1 -.
    bool Expression(int depth) {
        if (!Term(depth)) {
            return false;
        }
        while (IsSymbol('+') || IsSymbol('-')) {
            const MapOp op = m_token.symbol == '+' ? MapOp::Add : MapOp::Subtract;
            Advance();
            if (!Term(depth)) {
                return false;
            }
            Emit(op);
        }
        return true;
    }

    bool Term(int depth) {
        if (!Unary(depth)) {
            return false;
        }
        while (IsSymbol('*') || IsSymbol('/')) {
            const MapOp op = m_token.symbol == '*' ? MapOp::Multiply : MapOp::Divide;
            Advance();
            if (!Unary(depth)) {
                return false;
            }
            Emit(op);
        }
        return true;
    }

    // Every level of nesting passes through here, so the depth is counted
    // once, here.
    bool Unary(int depth) {
        // Depth starts at 0 and rises by one for each parenthesis, function call, sign or
        // exponent, so x in 31 pairs of parentheses passes and in 32 fails.
        if (depth >= kMaxFormulaDepth) {
            return FailAt("formula nested too deeply");
        }
        // The sign applies to all that the inner call reads, powers included: -x^2 becomes x 2 ^
        // and then Negate. A plus emits nothing but still uses up a level.
        if (IsSymbol('-') || IsSymbol('+')) {
            const bool negate = m_token.symbol == '-';
            Advance();
            if (!Unary(depth + 1)) {
                return false;
            }
            if (negate) {
                Emit(MapOp::Negate);
            }
            return true;
        }
        return Power(depth + 1);
    }

    bool Power(int depth) {
        if (!Primary(depth)) {
            return false;
        }
        if (IsSymbol('^')) {
            Advance();
            // Reading the exponent through Unary() allows 2^-x and makes chains group to the
            // right: x^r^2 becomes x r 2 ^ ^. The depth was already raised on the way here, so a
            // long chain also meets the nesting limit.
            if (!Unary(depth)) {
                return false;
            }
            Emit(MapOp::Power);
        }
        return true;
    }

    bool Primary(int depth) {
        switch (m_token.kind) {
            case TokenKind::Number:
                return Number();
            case TokenKind::Name:
                return Name(depth);
            case TokenKind::Bad:
                return FailUnexpected();
            case TokenKind::End:
                return FailAt("operand missing");
            case TokenKind::Symbol:
                break;
        }
        if (!IsSymbol('(')) {
            return FailAt("operand missing");
        }
        Advance();
        return Expression(depth) && Expect(')');
    }

    bool Number() {
        const char* first = m_token.text.data();
        const char* last = first + m_token.text.size();
        double value = 0;
        long double valueLong = 0;
        // Each type is converted from the text itself. The whole token must be used and the double
        // must be finite, so 1e999 is refused whether the conversion reports it or yields
        // infinity.
        const auto parsed = compat::from_chars(first, last, value);
        const auto parsedLong = compat::from_chars(first, last, valueLong);
        if (parsed.ec != std::errc() || parsedLong.ec != std::errc() || parsed.ptr != last ||
            !std::isfinite(value)) {
            return FailAt("number out of range");
        }
        m_code.push_back(ConstantInstruction(value, valueLong));
        Advance();
        return true;
    }

    bool Name(int depth) {
        const std::string_view name = m_token.text;
        const int position = m_token.position;
        if (name == "x" || name == "r") {
            Emit(name == "x" ? MapOp::X : MapOp::R);
            Advance();
            return true;
        }
        if (name == "pi") {
            m_code.push_back(
                ConstantInstruction(std::numbers::pi, std::numbers::pi_v<long double>));
            Advance();
            return true;
        }
        if (name == "e") {
            m_code.push_back(ConstantInstruction(std::numbers::e, std::numbers::e_v<long double>));
            Advance();
            return true;
        }
        const Function* function = FindFunction(name);
        if (!function) {
            std::string quoted(name.substr(0, kMaxQuotedName));
            if (name.size() > kMaxQuotedName) {
                quoted += "...";
            }
            return Fail("unknown name '" + quoted + "' at " + std::to_string(position), position);
        }
        Advance();
        // A function name alone is not a value: sin x fails at 5, where the parenthesis should be.
        if (!IsSymbol('(')) {
            return FailAt("'(' missing");
        }
        Advance();
        if (!Expression(depth)) {
            return false;
        }
        // Evaluation order matters: the comma must be consumed before the second argument is read.
        // The function's operation comes last, so min(x, r) becomes x r Min.
        if (function->arguments == 2 && !(Expect(',') && Expression(depth))) {
            return false;
        }
        if (!Expect(')')) {
            return false;
        }
        Emit(function->op);
        return true;
    }

    std::string_view m_text;
    // Index of the first character after the current token.
    std::size_t m_next = 0;
    Token m_token;
    std::vector<MapInstruction> m_code;
    std::string m_error;
    int m_position = 0;
};

// The finite checks also refuse NaN; an empty or reversed interval fails the comparison.
bool Usable(MapInterval interval) {
    return std::isfinite(interval.low) && std::isfinite(interval.high) &&
           interval.low < interval.high;
}

// Strips the same blanks the scanner skips. For two blanks, r*x and one blank, first is 2 and the
// last kept index 4, giving 3 characters; blanks alone give an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

ParsedMap ParseMap(std::string_view text, MapInterval parameterRange, MapInterval x) {
    ParsedMap parsed;
    // Checked before any scanning, which bounds the work and the positions. The error points at
    // the first character too many, 1001.
    if (text.size() > static_cast<std::size_t>(kMaxFormulaLength)) {
        parsed.error = "formula longer than " + std::to_string(kMaxFormulaLength) + " characters";
        parsed.position = kMaxFormulaLength + 1;
        return parsed;
    }
    FormulaParser parser(text);
    if (!parser.Parse()) {
        parsed.error = parser.Error();
        parsed.position = parser.Position();
        return parsed;
    }
    if (MapProgram::StackNeed(parser.Code()) < 0) {
        // The nesting limit keeps every program well inside the stack.
        parsed.error = "formula nested too deeply at 1";
        parsed.position = 1;
        return parsed;
    }
    auto program = std::make_shared<const MapProgram>(std::move(parser.Code()));
    // Only the map's name is trimmed; the parser saw the full text, so error positions count
    // leading blanks. Each unusable interval is replaced by its default independently of the
    // other.
    parsed.map = FormulaMap(std::string(Trimmed(text)), std::move(program),
                            Usable(parameterRange) ? parameterRange : kFormulaParameterRange,
                            Usable(x) ? x : kFormulaXInterval);
    return parsed;
}

}  // namespace tarvel
