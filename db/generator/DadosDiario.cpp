// The journal: opening and closing entries and the accounting entries of every
// event.

#include "ConstrutorAno.h"

namespace qorva::datagen::detail {

// Opening balances on the first day; a closed year also gets its
// closing entries on the last day.
void ConstrutorAno::aberturaEEncerramento()
{
    Sorteador r = sorteador_.deriva(10);
    for (const auto &[chave, conta] : banco_) {
        // A larger municipality opens the year with as much more cash.
        const Centavos v = r.entre(1000000, chave.first == 3 ? 2000000000 : 300000000) * escala_;
        Evento &ev = novoEvento(inicioAno(), chave.first, QStringLiteral("0.A.001"), u("SALDO DE ABERTURA DO EXERCÍCIO"));
        ev.ie = 1;
        const FonteVinculo rs = fonteVinculo(chave.second);
        ev.par(contaBancaria_.at(conta), QStringLiteral("2371102000000"), v, rs);
        ev.par(QStringLiteral("7211101000000"), QStringLiteral("8211101000000"), v, rs);
    }
    if (tamanho_ == Tamanho::Demonstracao) {
        // The long-term debt the demo amortises was contracted in earlier
        // years: it opens with ten years' instalments, so that nine are left
        // at the end of the year and no loan ends it below zero.
        std::map<std::pair<int, QString>, Centavos> amortizado;
        for (const Evento &e : eventos_)
            for (const Lancamento &p : e.lancamentos)
                if (p.balco.startsWith(QLatin1String("222")))
                    amortizado[{e.ug, p.balco}] += p.debito - p.credito;
        for (const auto &[chave, v] : amortizado) {
            if (v <= 0)
                continue;
            Evento &ev = novoEvento(inicioAno(), chave.first, QStringLiteral("0.A.002"), u("SALDO DE ABERTURA DA DÍVIDA FUNDADA"));
            ev.ie = 1;
            ev.par(QStringLiteral("2371102000000"), chave.second, (v * 10 + 99) / 100 * 100);
        }
    }
    if (ano_ >= anoCorrente_)
        return;
    // Close the results (classes 3 and 4) into the year's surplus and the
    // budget controls (classes 5 and 6) against each other.
    std::map<std::pair<int, QString>, Centavos> saldos;
    for (const Evento &e : eventos_)
        for (const Lancamento &p : e.lancamentos)
            saldos[{e.ug, p.balco}] += p.debito - p.credito;
    for (const auto &[chave, b] : saldos) {
        if (!b)
            continue;
        const QChar cls = chave.second.at(0);
        int ie = 0;
        QString contraConta;
        if (cls == QLatin1Char('3') || cls == QLatin1Char('4')) {
            ie = 31;
            contraConta = QStringLiteral("2371101000000");
        } else if (cls == QLatin1Char('5') || cls == QLatin1Char('6')) {
            ie = 32;
            contraConta = cls == QLatin1Char('5') ? QStringLiteral("6221101000000") : QStringLiteral("5221101000000");
            if (chave.second == QLatin1String("6221101000000") || chave.second == QLatin1String("5221101000000"))
                continue; // the counterparts themselves
        } else {
            continue;
        }
        Evento &ev = novoEvento(fimAno(), chave.first, QStringLiteral("9.E.0") + QString::number(ie), u("ENCERRAMENTO DO EXERCÍCIO"));
        ev.ie = ie;
        ev.par(contraConta, chave.second, b);
    }
}

// The key of the document behind an event: the commitment, else the
// document number; none for the entries that have neither. Drawn from
// nothing random, so the streams stay as they were.
db::Valor ConstrutorAno::chave(const Evento &e)
{
    if (e.pkemp)
        return comoTexto(QStringLiteral("EMP") + QString::number(e.pkemp));
    return e.ndoc.isEmpty() ? kNulo : comoTexto(e.anoDoc + QLatin1Char('/') + e.ndoc);
}

void ConstrutorAno::diario()
{
    if (tamanho_ == Tamanho::Demonstracao)
        financiaFontes();
    std::stable_sort(eventos_.begin(), eventos_.end(), [](const Evento &a, const Evento &b) {
        if (a.data != b.data)
            return a.data < b.data;
        if (a.ie != b.ie)
            return a.ie < b.ie;
        return a.ordem < b.ordem;
    });
    int codigo = 0;
    int seq = 0;
    for (const Evento &e : eventos_) {
        if (e.lancamentos.empty())
            continue;
        ++seq;
        for (const Lancamento &p : e.lancamentos) {
            const bool comRecurso = p.balco.startsWith(QLatin1String("111")) || p.balco.startsWith(QLatin1String("114")) ||
                                   p.balco.startsWith(QLatin1String("82111")) || p.balco.startsWith(QLatin1String("72111"));
            const bool comFonteVinculo = comRecurso && !p.fonteVinculo.fon.isEmpty();
            insere("CONDIA_TCE",
                "CODIGO, UG, BALCO, DATAE, DEBIT, CREDI, IE, ISF, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, SEQ_SAGRES, "
                "EVENTO, ANO_DOC, NDOC, DISCRI, PKEMP, CHAVE",
                {comoInteiro(++codigo), comoInteiro(e.ug), comoTexto(p.balco), comoData(e.data), comoDinheiro(p.debito), comoDinheiro(p.credito), comoInteiro(e.ie), kNulo,
                 comFonteVinculo ? comoTexto(p.fonteVinculo.fon) : kNulo, comFonteVinculo ? comoTexto(p.fonteVinculo.vingrupo) : kNulo,
                 comFonteVinculo ? comoTexto(p.fonteVinculo.vincodigo) : kNulo, comFonteVinculo ? comoTexto(p.fonteVinculo.fonro) : kNulo, comoInteiro(seq), comoTexto(e.evento),
                 comoTextoOuNulo(e.anoDoc), comoTextoOuNulo(e.ndoc), comoTextoOuNulo(e.discri), e.pkemp ? comoInteiro(e.pkemp) : kNulo,
                 chave(e)});
        }
    }
}

} // namespace qorva::datagen::detail
