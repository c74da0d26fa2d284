/*
 * Rewrites a statement written for the embedded engine into the server's dialect by splitting it
 * into tokens and rebuilding it one token at a time. tokens() cuts the text into words, quoted
 * texts, runs of blanks and single symbols. postgresStatement() walks that list once, appending
 * each token or its replacement to the output. The neighbour lookups before() and after() skip
 * blanks, so each rule sees the statement's words rather than its layout. A * is also expanded
 * into the column list that tableColumns() gives for the table, and ORDER BY lists are tracked per
 * bracket depth so that each item can be told where NULL goes as it ends.
 */
#include "store/PostgresText.h"

#include <QStringList>

#include "store/Schema.h"

namespace {

bool isWordChar(QChar c)
{
    // Any code unit from 0x80 up counts as part of a word, so a Chinese table or column name comes
    // out as one Word token. A number such as 12 is also one Word, while 1.5 comes out as Word,
    // Symbol "." and Word.
    return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80;
}

// The statement split into tokens: words (names, keywords, numbers), quoted texts, and single characters.
struct Token
{
    enum Kind { Word, Quoted, Space, Symbol } kind;
    QString text;
    // Matches only Word tokens, ignoring case, so a quoted "select" never counts as the keyword.
    bool is(const char *keyword) const
    {
        return kind == Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
};

QList<Token> tokens(const QString &sql)
{
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        // A quoted text runs to its matching close. When no close comes, it takes the rest of the
        // statement, j ends at n and the outer loop stops after it.
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    break;
                if (sql.at(j) == close) {
                    // A doubled quote stands for itself.
                    if (close != u']' && j + 1 < n && sql.at(j + 1) == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            QString text = sql.mid(i, std::min(j + 1, n) - i);
            // [名] and `名` both come out as "名", with any " inside doubled, so the server reads
            // them as names.
            if (c == u'[' || c == u'`') // the embedded engine's other ways to quote a name
                text = QLatin1Char('"') + text.mid(1, text.size() - 2).replace(u'"', QStringLiteral("\"\""))
                       + QLatin1Char('"');
            out.append({Token::Quoted, text});
            i = j + 1;
        } else if (c.isSpace()) {
            qsizetype j = i;
            while (j < n && sql.at(j).isSpace())
                ++j;
            out.append({Token::Space, sql.mid(i, j - i)});
            i = j;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            out.append({Token::Word, sql.mid(i, j - i)});
            i = j;
        } else {
            // Every other character is a token of its own, so <= is two Symbol tokens and -1 is
            // Symbol - followed by Word 1.
            out.append({Token::Symbol, QString(c)});
            ++i;
        }
    }
    return out;
}

// The token before i that is not a space; null when there is none.
const Token *before(const QList<Token> &t, qsizetype i)
{
    for (qsizetype j = i - 1; j >= 0; --j) {
        if (t.at(j).kind != Token::Space)
            return &t.at(j);
    }
    return nullptr;
}

// The first non-blank token after i, with its index stored in *at when at is given; null at the
// end.
const Token *after(const QList<Token> &t, qsizetype i, qsizetype *at = nullptr)
{
    for (qsizetype j = i + 1; j < t.size(); ++j) {
        if (t.at(j).kind != Token::Space) {
            if (at)
                *at = j;
            return &t.at(j);
        }
    }
    return nullptr;
}

// A + that stands before an operand rather than between two.
bool isUnaryPlus(const QList<Token> &t, qsizetype i)
{
    const Token *prev = before(t, i);
    if (!prev)
        return true;
    // After a symbol other than ")", such as an operator, "(" or ",", there is no left operand.
    // After ")" the + joins two operands.
    if (prev->kind == Token::Symbol)
        return prev->text != QLatin1String(")");
    // After a word, only the listed keywords leave the + unary. Any other word, such as the a in a
    // + b, is a left operand, and so is a quoted token, which reaches the false below.
    if (prev->kind == Token::Word) {
        static const char *const keywords[]
                = {"by", "and", "or", "not", "where", "select", "between", "on", "when", "then", "else", "set"};
        for (const char *k : keywords) {
            if (prev->is(k))
                return true;
        }
    }
    return false;
}

// The table of the FROM that follows the select list at t[i] (at the same depth): its name when the FROM names one
// table of the program and nothing joined to it; empty otherwise.
QString onlyTableAfter(const QList<Token> &t, qsizetype i)
{
    int depth = 0;
    for (qsizetype j = i + 1; j < t.size(); ++j) {
        const Token &k = t.at(j);
        // Depth counts brackets opened after the *. A ")" that takes it below zero closes the
        // subquery the select list sits in, before any FROM of its own.
        if (k.kind == Token::Symbol && k.text == QLatin1String("("))
            ++depth;
        else if (k.kind == Token::Symbol && k.text == QLatin1String(")"))
            if (--depth < 0)
                return {};
        // Only a FROM at the list's own depth counts, so a FROM inside a subquery or a call within
        // the list is skipped.
        if (depth != 0 || !k.is("from"))
            continue;
        qsizetype at = 0;
        const Token *table = after(t, j, &at);
        // A quoted name, or one that tableColumns() does not list, leaves the * as it is.
        if (!table || table->kind != Token::Word || !tableColumns().contains(table->text))
            return {};
        for (qsizetype n = at + 1; n < t.size(); ++n) {
            const Token &rest = t.at(n);
            // Words other than the listed clause keywords, such as an alias, AS, LEFT or INNER,
            // are passed over. In from 许可证 a where …, a is skipped and where ends the scan with
            // the table kept, while from A left join B reaches join and gives empty.
            if (rest.kind == Token::Space
                || (rest.kind == Token::Word && !rest.is("join") && !rest.is("where") && !rest.is("order")
                    && !rest.is("group") && !rest.is("limit")))
                continue;
            if (rest.is("join") || (rest.kind == Token::Symbol && rest.text == QLatin1String(",")))
                return {};
            break;
        }
        return table->text;
    }
    return {};
}

// Every column of the table but the row id, which the embedded engine keeps out of "*" and the server does not.
QString columnsOf(const QString &table, const QString &qualifier)
{
    // An unknown table gives an empty list and so an empty text. With a qualifier, each column is
    // written as 表.列.
    QStringList columns = tableColumns().value(table);
    if (!qualifier.isEmpty()) {
        for (QString &column : columns)
            column = qualifier + QLatin1Char('.') + column;
    }
    return columns.join(QStringLiteral(", "));
}

} // namespace

QString postgresStatement(const QString &sql)
{
    QList<Token> t = tokens(sql);
    QString out;
    out.reserve(sql.size() + 32);
    // Counts the ? seen so far. A ? inside a quoted text belongs to a Quoted token and never
    // reaches here, so select ? where a='?' gives select $1 where a='?'.
    int placeholder = 0;
    // Depth of brackets, and for each depth whether an ORDER BY list is open there.
    int depth = 0;
    QList<int> orderDepths;
    // Whether the ORDER BY item being read has its own ASC, DESC or NULLS, in which case closeItem
    // adds nothing.
    bool itemHasDirection = false;

    // Ends the current item only when the innermost open list is at the current depth; an item
    // with no direction gets nulls first. For order by a, b, the comma after a turns the output
    // into order by a nulls first, and the item for b starts with the flag cleared.
    const auto closeItem = [&]() {
        if (!orderDepths.isEmpty() && orderDepths.last() == depth) {
            if (!itemHasDirection) {
                // Told right after the item, before the blanks that follow it.
                qsizetype end = out.size();
                while (end > 0 && out.at(end - 1).isSpace())
                    --end;
                out.insert(end, QStringLiteral(" nulls first"));
            }
            itemHasDirection = false;
        }
    };

    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token &k = t.at(i);
        if (k.kind == Token::Symbol) {
            const QChar c = k.text.at(0);
            if (c == u'?') {
                out += QLatin1Char('$') + QString::number(++placeholder);
                continue;
            }
            if (c == u'*') {
                const Token *prev = before(t, i);
                // select * and select distinct * are expanded only when onlyTableAfter finds a
                // single known table. count(*) is left alone, because its * follows a bracket and
                // so falls through to be copied.
                if (prev && (prev->is("select") || prev->is("distinct"))) {
                    if (const QString table = onlyTableAfter(t, i); !table.isEmpty()) {
                        out += columnsOf(table, {});
                        continue;
                    }
                } else if (prev && prev->kind == Token::Symbol && prev->text == QLatin1String(".")) {
                    // "表.*": the qualifier stands just before the dot.
                    qsizetype dot = i - 1;
                    while (dot >= 0 && t.at(dot).kind == Token::Space)
                        --dot;
                    // dot > 0 makes sure a token may stand before the dot. The qualifier must
                    // itself be a table name that tableColumns() knows, so a * qualified by an
                    // alias is copied unchanged.
                    const Token *qualifier = dot > 0 ? before(t, dot) : nullptr;
                    if (qualifier && qualifier->kind == Token::Word && tableColumns().contains(qualifier->text)) {
                        // The qualifier and the dot are out already; the columns carry them.
                        out.chop(qualifier->text.size() + 1);
                        out += columnsOf(qualifier->text, qualifier->text);
                        continue;
                    }
                }
            }
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                // A bracket that closes at the depth of an open list ends both its last item and
                // the list, as in over (order by x).
                if (!orderDepths.isEmpty() && orderDepths.last() == depth) {
                    closeItem();
                    orderDepths.removeLast();
                }
                --depth;
            } else if (c == u',') {
                if (!orderDepths.isEmpty() && orderDepths.last() == depth)
                    closeItem();
            } else if (c == u';') {
                if (!orderDepths.isEmpty() && orderDepths.last() == depth) {
                    closeItem();
                    orderDepths.removeLast();
                }
            } else if (c == u'+' && isUnaryPlus(t, i)) {
                const Token *next = after(t, i);
                // The + is dropped before a name or a quoted text and kept before a number (a word
                // starting with a digit). So where +单位名称=? loses its +, while +1 stays.
                if (next && (next->kind == Token::Word || next->kind == Token::Quoted) && !next->text.at(0).isDigit())
                    continue;
            } else if (c == u'-' && before(t, i) && before(t, i)->is("limit")) {
                qsizetype at = 0;
                const Token *next = after(t, i, &at);
                if (next && next->kind == Token::Word && next->text == QLatin1String("1")) {
                    out += QStringLiteral("all");
                    i = at;
                    continue;
                }
            }
            out += k.text;
            continue;
        }
        if (k.kind == Token::Word) {
            const bool inOrder = !orderDepths.isEmpty() && orderDepths.last() == depth;
            // These words end an ORDER BY at this depth, so its last item is closed and the list
            // popped before the word itself is written below.
            if (inOrder && (k.is("limit") || k.is("offset") || k.is("union") || k.is("except") || k.is("intersect"))) {
                closeItem();
                orderDepths.removeLast();
            } else if (inOrder && (k.is("asc") || k.is("desc"))) {
                const Token *next = after(t, i);
                out += k.text;
                // ASC takes nulls first and DESC takes nulls last unless NULLS follows them. So
                // order by a desc becomes order by a desc nulls last, while a desc nulls first is
                // kept as written.
                if (!next || !next->is("nulls"))
                    out += k.is("asc") ? QStringLiteral(" nulls first") : QStringLiteral(" nulls last");
                itemHasDirection = true;
                continue;
            } else if (inOrder && k.is("nulls")) {
                // A NULLS written with no ASC or DESC also counts as a direction, so nothing is
                // added at the item's end.
                itemHasDirection = true;
            }
            if (k.is("by")) {
                const Token *prev = before(t, i);
                // Only BY right after ORDER opens a list; GROUP BY and PARTITION BY are copied
                // unchanged.
                if (prev && prev->is("order")) {
                    out += k.text;
                    orderDepths.append(depth);
                    itemHasDirection = false;
                    continue;
                }
            }
            // Every LIKE outside quotes is rewritten, NOT LIKE included; a quoted "like" is a
            // Quoted token and stays.
            if (k.is("like")) {
                out += QStringLiteral("ilike");
                continue;
            }
        }
        out += k.text;
    }
    // A statement that ends inside an ORDER BY, with no ; or LIMIT after it, has its last item
    // closed here. Only a list open at the final depth is closed.
    if (!orderDepths.isEmpty() && orderDepths.last() == depth)
        closeItem();
    return out;
}
