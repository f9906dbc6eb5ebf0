// The journal: opening and closing entries and the accounting entries of every
// event.

#include "YearBuilder.h"

namespace qorva::datagen::detail {

// Opening balances on the first day; a closed year also gets its
// closing entries on the last day.
void YearBuilder::openingAndClosing()
{
    Prng r = rng_.fork(10);
    for (const auto &[key, conta] : bank_) {
        // A larger municipality opens the year with as much more cash.
        const Cents v = r.range(1000000, key.first == 3 ? 2000000000 : 300000000) * escala_;
        Event &ev = newEvent(yearStart(), key.first, QStringLiteral("0.A.001"), u("SALDO DE ABERTURA DO EXERCÍCIO"));
        ev.ie = 1;
        const Res rs = res(key.second);
        ev.pair(bankAccount_.at(conta), QStringLiteral("2371102000000"), v, rs);
        ev.pair(QStringLiteral("7211101000000"), QStringLiteral("8211101000000"), v, rs);
    }
    if (size_ == Tamanho::Demonstracao) {
        // The long-term debt the demo amortises was contracted in earlier
        // years: it opens with ten years' instalments, so that nine are left
        // at the end of the year and no loan ends it below zero.
        std::map<std::pair<int, QString>, Cents> amortizado;
        for (const Event &e : events_)
            for (const Posting &p : e.rows)
                if (p.balco.startsWith(QLatin1String("222")))
                    amortizado[{e.ug, p.balco}] += p.debit - p.credit;
        for (const auto &[key, v] : amortizado) {
            if (v <= 0)
                continue;
            Event &ev = newEvent(yearStart(), key.first, QStringLiteral("0.A.002"), u("SALDO DE ABERTURA DA DÍVIDA FUNDADA"));
            ev.ie = 1;
            ev.pair(QStringLiteral("2371102000000"), key.second, (v * 10 + 99) / 100 * 100);
        }
    }
    if (year_ >= currentYear_)
        return;
    // Close the results (classes 3 and 4) into the year's surplus and the
    // budget controls (classes 5 and 6) against each other.
    std::map<std::pair<int, QString>, Cents> balance;
    for (const Event &e : events_)
        for (const Posting &p : e.rows)
            balance[{e.ug, p.balco}] += p.debit - p.credit;
    for (const auto &[key, b] : balance) {
        if (!b)
            continue;
        const QChar cls = key.second.at(0);
        int ie = 0;
        QString against;
        if (cls == QLatin1Char('3') || cls == QLatin1Char('4')) {
            ie = 31;
            against = QStringLiteral("2371101000000");
        } else if (cls == QLatin1Char('5') || cls == QLatin1Char('6')) {
            ie = 32;
            against = cls == QLatin1Char('5') ? QStringLiteral("6221101000000") : QStringLiteral("5221101000000");
            if (key.second == QLatin1String("6221101000000") || key.second == QLatin1String("5221101000000"))
                continue; // the counterparts themselves
        } else {
            continue;
        }
        Event &ev = newEvent(yearEnd(), key.first, QStringLiteral("9.E.0") + QString::number(ie), u("ENCERRAMENTO DO EXERCÍCIO"));
        ev.ie = ie;
        ev.pair(against, key.second, b);
    }
}

// The key of the document behind an event: the commitment, else the
// document number; none for the entries that have neither. Drawn from
// nothing random, so the streams stay as they were.
db::Valor YearBuilder::chave(const Event &e)
{
    if (e.pkemp)
        return text(QStringLiteral("EMP") + QString::number(e.pkemp));
    return e.ndoc.isEmpty() ? kNull : text(e.anoDoc + QLatin1Char('/') + e.ndoc);
}

void YearBuilder::journal()
{
    if (size_ == Tamanho::Demonstracao)
        financiaFontes();
    std::stable_sort(events_.begin(), events_.end(), [](const Event &a, const Event &b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.ie != b.ie)
            return a.ie < b.ie;
        return a.order < b.order;
    });
    int codigo = 0;
    int seq = 0;
    for (const Event &e : events_) {
        if (e.rows.empty())
            continue;
        ++seq;
        for (const Posting &p : e.rows) {
            const bool resourced = p.balco.startsWith(QLatin1String("111")) || p.balco.startsWith(QLatin1String("114")) ||
                                   p.balco.startsWith(QLatin1String("82111")) || p.balco.startsWith(QLatin1String("72111"));
            const bool withRes = resourced && !p.res.fon.isEmpty();
            add("CONDIA_TCE",
                "CODIGO, UG, BALCO, DATAE, DEBIT, CREDI, IE, ISF, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, SEQ_SAGRES, "
                "EVENTO, ANO_DOC, NDOC, DISCRI, PKEMP, CHAVE",
                {num(++codigo), num(e.ug), text(p.balco), day(e.date), money(p.debit), money(p.credit), num(e.ie), kNull,
                 withRes ? text(p.res.fon) : kNull, withRes ? text(p.res.vingrupo) : kNull,
                 withRes ? text(p.res.vincodigo) : kNull, withRes ? text(p.res.fonro) : kNull, num(seq), text(e.evento),
                 textOrNull(e.anoDoc), textOrNull(e.ndoc), textOrNull(e.discri), e.pkemp ? num(e.pkemp) : kNull,
                 chave(e)});
        }
    }
}

} // namespace qorva::datagen::detail
