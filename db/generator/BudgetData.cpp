// The budget and its execution: allotments, commitments, liquidations and
// payments, remaining payables, credit decrees, extra-budgetary movement and
// revenue.

#include "YearBuilder.h"

namespace qorva::datagen::detail {

// Writes the procurement, agreement and contract records and fills licitacoes_, especie_ and
// contracts_. buildCommitments picks from these lists by index, so this has to run before
// expenditure(). companies_ must already hold at least one code, because each contract draws its
// supplier from it.
void YearBuilder::procurement()
{
    Prng r = rng_.fork(3);
    // One for each 40 commitments, with a floor of two: 1000 commitments give 25, and anything
    // below 120 gives 2.
    const int nLic = std::max(2, conf_.commitments / 40);
    // Drawn by index, so the repeated 8 is the most frequent kind. A 0 is written as null below,
    // and buildCommitments later labels the purchase "DISPENSA (ART. 24)" instead of "PREGÃO
    // ELETRÔNICO".
    static const int especies[] = {8, 8, 8, 2, 4, 21, 22, 16, 0};
    for (int i = 1; i <= nLic; ++i) {
        // Numbers 7, 14, 21 and so on belong to entity 2, the others to entity 1.
        const int empresa = i % 7 == 0 ? 2 : 1;
        add("CADLIC", "NUMLIC, NUMPRO, ANO, REGISTROPRECO, OBJETO, EMPRESA",
            {num(i), text(pad(i, 3) + QLatin1Char('/') + QString::number(year_)), num(year_),
             text(r.chance(30) ? QStringLiteral("S") : QStringLiteral("N")),
             text(u("AQUISIÇÃO DE BENS E CONTRATAÇÃO DE SERVIÇOS PARA A ADMINISTRAÇÃO MUNICIPAL")), num(empresa)});
        const int especie = especies[r.below(9)];
        add("CADLICITACAO", "NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA",
            {num(separado(1000) + i), num(i), especie ? num(especie) : kNull, num(empresa)});
        // Both containers use the number written to NLICITACAO, not i. This is the number that
        // contracts and commitments carry from here on.
        licitacoes_.push_back(separado(1000) + i);
        especie_[separado(1000) + i] = especie;
    }
    // Agreements 1 and 2 are the two that buildCommitments assigns to commitments on resource
    // 1011, so their numbers have to stay in step with that choice.
    add("CADCONV", "CONVENIO, NOME, LEGISLACAONUM, EMPRESA",
        {num(1), text(u("CONVÊNIO MINISTÉRIO DA EDUCAÇÃO - CONSTRUÇÃO DE CRECHE")), text(QStringLiteral("02")), num(1)});
    add("CADCONV", "CONVENIO, NOME, LEGISLACAONUM, EMPRESA",
        {num(2), text(u("CONVÊNIO MINISTÉRIO DAS CIDADES - PAVIMENTAÇÃO")), text(QStringLiteral("03")), num(1)});
    const int nContracts = std::max(2, conf_.commitments / 60);
    for (int i = 1; i <= nContracts; ++i) {
        Contract c;
        c.codigo = pad(i, 4) + QLatin1Char('/') + QString::number(year_);
        // Supplier and procurement number are fixed on the contract. A commitment made under it
        // copies both, so the records agree with each other.
        c.codif = companies_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(companies_.size())))];
        c.numlic = licitacoes_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(licitacoes_.size())))];
        c.empresa = 1;
        add("CONTRATOS", "CODIGO, CONTRATONUM, ANO, INSTRUMENTO, CODIF, DATA, VALOR, OBJETO, EMPRESA",
            {text(c.codigo), text(QString::number(i) + QLatin1Char('/') + QString::number(year_)),
             text(QString::number(year_)), text(r.chance(85) ? QStringLiteral("C") : QStringLiteral("A")), num(c.codif),
             day(randomDate(r, year_, 1)), money(r.range(1000000, 50000000)),
             text(u("PRESTAÇÃO DE SERVIÇOS CONTÍNUOS")), num(c.empresa)});
        contracts_.push_back(c);
    }
}

// Budget lines, allotment changes, commitments, liquidations, invoices
// and payments, with their journal events.
void YearBuilder::expenditure()
{
    // The order matters. The commitments need the budget lines and give them their appropriation,
    // and the decrees then add to ALTDO. Only after that are DOTAC and ALTDO final, so the DESDIS
    // rows are written once, after the three steps. The commitment rows follow, with the primary
    // keys already assigned.
    buildFichas();
    buildCommitments();
    buildAllotmentChanges();
    for (const Ficha &f : fichas_) {
        const auto &el = elementOf(f.element);
        const Res rs = res(f.fon);
        add("DESDIS",
            "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
            "MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, BALCO",
            {num(f.ficha), num(f.empresa), num(f.poder), text(f.orgao), text(f.unidade),
             text(codlo(f.poder, f.orgao, f.unidade)), text(f.funcao), text(f.subfuncao), text(f.programa),
             text(f.projativ), text(f.element.mid(0, 1)), text(f.element.mid(2, 1)), text(f.element.mid(4, 2)),
             text(f.element.mid(7, 2)), text(f.fon), text(rs.vingrupo), text(rs.vincodigo),
             text(QStringLiteral("0000")), money(f.dotac), money(f.altdo), text(QStringLiteral("N")), text(f.credito),
             text(QString::fromLatin1(el.account))});
        // The opening entry is dated at the start of the year and carries DOTAC alone; changes
        // made by decree have entries of their own in buildAllotmentChanges.
        Event &ev = newEvent(yearStart(), f.empresa, QStringLiteral("1.D.001"), u("REGISTRO DA DOTAÇÃO INICIAL"));
        ev.pair(QStringLiteral("5221101000000"), QStringLiteral("6221101000000"), f.dotac);
    }
    writeCommitments();
}

// Makes one budget line for each combination of action, element and resource in the reference
// data, numbered from 1 in that order. Rows are not written here, since the amounts are not known
// until the commitments and decrees exist.
void YearBuilder::buildFichas()
{
    int ficha = 0;
    std::map<int, int> actionsSeen;
    for (const auto &a : ref::actions()) {
        // A limit of 0 means no limit, and the counter then does not move. Actions are counted per
        // entity, so the loop goes on after one entity is full; the two inner limits count within
        // one action or element and can break off instead.
        if (conf_.actionLimit && ++actionsSeen[a.entity] > conf_.actionLimit)
            continue;
        int elements = 0;
        for (const char *el : a.elements) {
            if (conf_.elementLimit && ++elements > conf_.elementLimit)
                break;
            int resources = 0;
            for (const char *fon : a.resources) {
                if (conf_.resourceLimit && ++resources > conf_.resourceLimit)
                    break;
                Ficha f;
                f.ficha = ++ficha;
                f.empresa = a.entity;
                f.poder = a.poder;
                f.orgao = u(a.orgao);
                f.unidade = u(a.unidade);
                f.funcao = u(a.funcao);
                f.subfuncao = u(a.subfuncao);
                f.programa = u(a.programa);
                f.projativ = u(a.projativ);
                f.element = u(el);
                f.fon = u(fon);
                fichas_.push_back(f);
            }
        }
    }
    // A special credit opened during the year, on a line of its own.
    if (size_ != Tamanho::Pequeno) {
        // Copies the first line for its classification and so needs at least one line to exist.
        // The mark "ES" has two later effects: buildCommitments leaves its appropriation at zero,
        // and buildAllotmentChanges gives it money by a decree of its own.
        Ficha f = fichas_.front();
        f.ficha = ++ficha;
        f.element = QStringLiteral("4.4.90.52");
        f.credito = QStringLiteral("ES");
        fichas_.push_back(f);
    }
}

// Chooses the text by the last two digits of the element, such as 30 in 3.3.90.30. The generator
// is the one buildCommitments is using, so adding or removing a draw here changes the commitments
// generated afterwards.
QString YearBuilder::describe(Prng &r, const Ficha &f, const Commitment &c)
{
    const QString el = f.element.mid(7, 2);
    const QString month = c.date.toString(QStringLiteral("MM/yyyy"));
    if (el == QLatin1String("11") || el == QLatin1String("01") || el == QLatin1String("03"))
        return u("FOLHA DE PAGAMENTO DOS SERVIDORES REFERENTE À COMPETÊNCIA ") + month;
    if (el == QLatin1String("13"))
        return u("OBRIGAÇÕES PATRONAIS REFERENTES À COMPETÊNCIA ") + month;
    if (el == QLatin1String("14"))
        return u("DIÁRIAS PARA VIAGEM A PORTO ALEGRE - REUNIÃO NA FAMURS");
    if (el == QLatin1String("21") || el == QLatin1String("71"))
        return u("PARCELA DO FINANCIAMENTO JUNTO AO BANRISUL - ") + month;
    if (el == QLatin1String("48"))
        return u("AUXÍLIO FINANCEIRO A FAMÍLIA EM SITUAÇÃO DE VULNERABILIDADE");
    if (el == QLatin1String("51"))
        return u("EXECUÇÃO DE OBRA: ") + u(r.chance(50) ? "PAVIMENTAÇÃO ASFÁLTICA DA RUA SÃO JOSÉ" : "CONSTRUÇÃO DE ESCOLA DE EDUCAÇÃO INFANTIL");
    if (el == QLatin1String("52"))
        return u("AQUISIÇÃO DE ") + u(r.chance(50) ? "COMPUTADORES E IMPRESSORAS" : "MOBILIÁRIO ESCOLAR");
    // Six texts, matching the below(6) that picks one; the list of services below has six as well.
    // A list that changes length needs its bound changed too.
    static const char *consumo[] = {"COMBUSTÍVEL PARA A FROTA MUNICIPAL", "GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
                                    "MEDICAMENTOS PARA A FARMÁCIA BÁSICA", "MATERIAL DE EXPEDIENTE",
                                    "MATERIAL DE LIMPEZA E HIGIENE", "PEÇAS PARA MANUTENÇÃO DE VEÍCULOS"};
    static const char *servicos[] = {"SERVIÇOS DE TRANSPORTE ESCOLAR", "MANUTENÇÃO DE ESTRADAS VICINAIS",
                                     "FORNECIMENTO DE ENERGIA ELÉTRICA", "SERVIÇOS DE TELEFONIA FIXA E MÓVEL",
                                     "COLETA E DESTINAÇÃO DE RESÍDUOS SÓLIDOS", "CONSULTORIA CONTÁBIL E JURÍDICA"};
    if (el == QLatin1String("30")) {
        const QString s = u("AQUISIÇÃO DE ") + u(consumo[r.below(6)]);
        // Descriptions typed with a line break inside, as users do.
        return r.chance(3) ? s + QStringLiteral("\r\nCONFORME SOLICITAÇÃO\tANEXA") : s;
    }
    if (el == QLatin1String("36"))
        return u("SERVIÇOS PRESTADOS POR PESSOA FÍSICA - ") + u(r.chance(50) ? "MÉDICO PLANTONISTA" : "OFICINEIRO DE CULTURA");
    // Catches the elements not named above. The occasional suffix puts double quotes and a comma
    // inside the text.
    return u("CONTRATAÇÃO DE ") + u(servicos[r.below(6)]) + (r.chance(2) ? QStringLiteral(" - R$ 1.500,00 \"MENSAL\"") : QString());
}

// Generates the commitments in random order, sorts them by date, and only then numbers them and
// plans their liquidations and payments. It also sets the appropriation of each budget line from
// what was committed on it. Nothing is written to the database here; writeCommitments does that
// from commitments_.
void YearBuilder::buildCommitments()
{
    Prng r = rng_.fork(4);
    // Lines that may receive commitments, and a weight per line.
    std::vector<std::size_t> usable;
    for (std::size_t i = 0; i < fichas_.size(); ++i)
        if (fichas_[i].element != QLatin1String("9.9.99.99"))
            usable.push_back(i);
    std::vector<Commitment> list;
    list.reserve(static_cast<std::size_t>(conf_.commitments));
    for (int i = 0; i < conf_.commitments; ++i) {
        Commitment c;
        c.ficha = usable[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(usable.size())))];
        const Ficha &f = fichas_[c.ficha];
        const auto &el = elementOf(f.element);
        c.empresa = f.empresa;
        const QString elem = f.element.mid(7, 2);
        // Payroll commitments are dated the 25th, get type E and a fixed supplier code, and are
        // later liquidated on the date of the commitment itself.
        const bool payroll = elem == QLatin1String("11") || elem == QLatin1String("13") || elem == QLatin1String("01") ||
                             elem == QLatin1String("03");
        const int month = static_cast<int>(r.range(1, 12));
        c.date = payroll ? QDate(year_, month, std::min(25, QDate(year_, month, 1).daysInMonth()))
                         : randomDate(r, year_, month);
        // Amounts are in cents. The divisor scales them down for small sizes and the floor keeps
        // them at 1.00 or more: 15000 with a divisor of 200 would be 75 and is raised to 100.
        c.amount = std::max<Cents>(100, r.skewedCents(el.lo, el.hi) / conf_.amountDivisor);
        const auto &unf = el.unfoldings[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(el.unfoldings.size())))];
        c.desdobro = u(unf.code);
        if (f.element == QLatin1String("3.3.90.30") && c.desdobro == QLatin1String("07") && r.chance(50))
            c.subdesdobro = QStringLiteral("01.00.00");
        // The type steers planExecution: G is liquidated in two to four parts, O and E in one.
        c.tipo = payroll ? QLatin1Char('E') : (r.chance(15) ? QLatin1Char('G') : QLatin1Char('O'));
        if (payroll) {
            c.codif = 6; // payroll
            c.licit = u("NÃO SE APLICA");
            c.balcoCredito = QStringLiteral("2111101000000");
        } else {
            // The draw happens only for elements 39, 51 and 30, because the test on the element
            // comes first and stops the evaluation for the others.
            const bool contracted = (elem == QLatin1String("39") || elem == QLatin1String("51") || elem == QLatin1String("30")) &&
                                    r.chance(30);
            if (contracted) {
                // Supplier and procurement number both come from the contract, so neither is drawn
                // separately in this branch.
                const Contract &k = contracts_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(contracts_.size())))];
                c.contrato = k.codigo;
                c.codif = k.codif;
                c.numlic = k.numlic;
            } else {
                // Elements 36, 14 and 48 are paid to persons, the remaining ones to companies.
                c.codif = elem == QLatin1String("36") || elem == QLatin1String("14") || elem == QLatin1String("48")
                              ? persons_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(persons_.size())))]
                              : companies_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(companies_.size())))];
                // The threshold is 17,600.00 in cents. At or below it a commitment without a
                // contract gets no procurement number and is labelled "DISPENSA (ART. 24)" further
                // down; above it, one left without a number becomes "INEXIGIBILIDADE".
                if (c.amount > 1760000 && r.chance(70))
                    c.numlic = licitacoes_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(licitacoes_.size())))];
            }
            // With a procurement number the label follows the kind recorded by procurement(),
            // where 0 means a waiver. The amount plays no part in this case.
            if (c.numlic)
                c.licit = especie_[c.numlic] ? u("PREGÃO ELETRÔNICO") : u("DISPENSA (ART. 24)");
            else
                c.licit = c.amount <= 1760000 ? u("DISPENSA (ART. 24)") : u("INEXIGIBILIDADE");
            // When this stays empty the column is written as null, and writeCommitments books the
            // payable on the same 2131101000000 account by default.
            if (r.chance(50))
                c.balcoCredito = QStringLiteral("2131101000000");
        }
        if (f.fon == QLatin1String("1011"))
            c.convenio = f.element.startsWith(QLatin1String("4.4.90.51")) && f.orgao == QLatin1String("05") ? 1 : 2;
        if (f.fon == QLatin1String("0001") && r.chance(1))
            c.fonro = QStringLiteral("2001");
        // Remaining payables carried over from the year before.
        if (r.chance(2)) {
            // The date moves to June to December of the year before. restoYear being nonzero is
            // what marks such a commitment in the rest of the code.
            c.restoYear = year_ - 1;
            c.date = randomDate(r, year_ - 1, static_cast<int>(r.range(6, 12)));
        }
        // Comes after the date is settled, because the description may contain the month. An empty
        // text ends up as null in the row.
        c.produ = r.chance(1) ? QString() : describe(r, f, c);
        list.push_back(std::move(c));
    }
    // Numbers are handed out in this order, so they rise with the date, and commitments carried
    // over from the year before come first. The stable sort keeps those of one day in the order
    // they were drawn, so a run can be repeated exactly.
    std::stable_sort(list.begin(), list.end(), [](const Commitment &a, const Commitment &b) { return a.date < b.date; });
    std::map<int, int> nempg;
    std::map<int, int> restoNempg;
    std::map<int, int> numliq;
    std::map<int, int> ordpg;
    int pkemp = 0;
    for (Commitment &c : list) {
        c.pkemp = ++pkemp;
        // Numbers run per entity, with a separate series starting at separado(5000) for
        // commitments of the year before. pkemp is shared by all entities and is unique.
        c.nempg = c.restoYear ? separado(5000) + ++restoNempg[c.empresa] : ++nempg[c.empresa];
        // Adds the original amount, which the appropriation further down is based on. Annulments
        // and reinforcements do not change this total.
        fichas_[c.ficha].committed += c.amount;
        planExecution(r, c, numliq, ordpg);
        if (!c.restoYear && r.chance(2)) {
            // A tenth of the commitment, but at least 1.00. Commitments from the year before get
            // none.
            c.reinforcement = std::max<Cents>(100, c.amount / 10);
            c.reinforcementPkemp = 0; // numbered below
        }
    }
    // Later movements get the numbers after the commitments themselves.
    for (Commitment &c : list) {
        // With three commitments numbered 1 to 3, an annulment of the second becomes 4, and a
        // reinforcement of the same one 5. Numbering them in the first pass would break the run of
        // numbers of the commitments.
        if (c.annulment)
            c.annulmentPkemp = ++pkemp;
        if (c.reinforcement)
            c.reinforcementPkemp = ++pkemp;
    }
    commitments_ = std::move(list);
    // Appropriations cover what was committed, with a margin.
    Prng d = rng_.fork(5);
    for (Ficha &f : fichas_) {
        // A line without commitments still gets an appropriation, from a random base between
        // 1,000.00 and 50,000.00.
        const Cents base = f.committed ? f.committed : d.range(100000, 5000000);
        // Rounds down to 100.00 and then adds 100.00, so the result stays above the unrounded sum.
        // With 1234567 committed and a margin of 10 percent: 1234567 + 123456 = 1358023, rounded
        // to 1350000, giving 1360000.
        f.dotac = (base + base * d.range(5, 40) / 100) / 10000 * 10000 + 10000;
        // The special credit line has no initial appropriation. The margin has been drawn by then,
        // so the lines after it are not affected by this case.
        if (f.credito == QLatin1String("ES"))
            f.dotac = 0;
    }
}

// Liquidations, annulments and payments of one commitment.
void YearBuilder::planExecution(Prng &r, Commitment &c, std::map<int, int> &numliq, std::map<int, int> &ordpg)
{
    // Nothing planned here falls after the last day of the year; whatever would do so is left
    // open.
    const QDate last = yearEnd();
    // A commitment from the year before begins its execution in the first 120 days of this year,
    // as its own date lies outside it.
    const QDate from = c.restoYear ? yearStart().addDays(r.below(120)) : c.date;
    Cents open = c.amount;
    if (!c.restoYear && r.chance(6)) {
        // Stored as a negative amount between 5 and 40 percent, so adding it reduces what is left
        // to liquidate: 100000 at 20 percent gives -20000 and leaves 80000 open.
        c.annulment = -std::max<Cents>(1, c.amount * r.range(5, 40) / 100);
        c.annulmentDate = std::min(last, c.date.addDays(r.range(1, 60)));
        open += c.annulment;
    }
    // The demo's payroll of the year is liquidated whole, as a real one is.
    const bool folhaDemo = size_ == Tamanho::Demonstracao && c.tipo == QLatin1Char('E') && !c.restoYear;
    // The draw stands first in the condition, so it is made for the demo's payroll as well, though
    // its result is ignored there.
    if (!r.chance(c.restoYear ? 70 : 92) && !folhaDemo)
        return;
    const int parts = c.tipo == QLatin1Char('G') ? static_cast<int>(r.range(2, 4)) : 1;
    QDate when = from;
    for (int p = 0; p < parts && open > 0; ++p) {
        // Each part is dated from the one before, so the dates never go back. Payroll adds no days
        // and keeps the date of the commitment.
        when = when.addDays(c.tipo == QLatin1Char('E') ? 0 : r.range(0, p == 0 ? 30 : 45));
        // The remaining parts are dropped, which leaves that amount committed but not liquidated
        // at the end of the year.
        if (when > last)
            break;
        Liquidation l;
        l.numsub = p + 1;
        // Liquidation numbers run per entity in the order of the commitments, so they do not
        // strictly follow the liquidation dates.
        l.numliq = ++numliq[c.empresa];
        l.date = when;
        const bool lastPart = p == parts - 1;
        // Earlier parts take an equal share of what is still open: 90000 in three parts gives
        // 30000, then 60000 / 2 = 30000. The last part takes the rest or, at times, only 50 to 99
        // percent of it, so that a balance stays unliquidated.
        l.amount = lastPart ? (r.chance(85) ? open : std::max<Cents>(1, open * r.range(50, 99) / 100))
                            : std::max<Cents>(1, open / (parts - p));
        // Replaces the amount after the draws above have been made, so the demo's payroll leaves
        // nothing open.
        if (folhaDemo)
            l.amount = open;
        open -= l.amount;
        // The annulled portion lowers what can be paid but does not go back to `open`, so no later
        // part picks it up.
        if (r.chance(2))
            l.annulled = std::max<Cents>(1, l.amount * r.range(10, 50) / 100);
        l.produ = c.produ.isEmpty() ? QString() : u("LIQUIDAÇÃO: ") + c.produ.left(300);
        const QString elem = fichas_[c.ficha].element.mid(7, 2);
        // Only elements 30, 39, 51 and 52 can carry an invoice, and not all of their liquidations
        // do.
        l.invoice = (elem == QLatin1String("30") || elem == QLatin1String("39") || elem == QLatin1String("51") ||
                     elem == QLatin1String("52")) && r.chance(90);
        const Cents payable = l.amount - l.annulled;
        const QDate payDay = l.date.addDays(c.tipo == QLatin1Char('E') ? r.range(0, 5) : r.range(0, 25));
        // A payment date after the end of the year means no payment at all, which leaves the
        // liquidation unpaid at year end.
        if (payable > 0 && payDay <= last && r.chance(90)) {
            Payment pay;
            pay.ordpgseq = ++ordpg[c.empresa];
            pay.date = payDay;
            const QString fon = fichas_[c.ficha].fon;
            if (r.chance(10) && payable > 1) {
                // The second share is the difference, so an odd cent is not lost: 101 is split
                // into 50 and 51. The first share comes from the account of the line's own
                // resource, the second from that of resource 0001.
                const Cents first = payable / 2;
                pay.shares.push_back({bankFor(c.empresa, fon), first});
                pay.shares.push_back({bankFor(c.empresa, QStringLiteral("0001")), payable - first});
            } else {
                pay.shares.push_back({bankFor(c.empresa, fon), payable});
            }
            l.payments.push_back(pay);
            // Now and then a payment is returned by the bank and annulled.
            if (r.chance(1) && payDay.addDays(3) <= last) {
                Payment back;
                // The return keeps the number of the order it annuls. It gives back the first
                // share alone, so when a payment was split between two accounts, the second share
                // stays paid. writeCommitments handles it as one more payment with a negative
                // amount.
                back.ordpgseq = pay.ordpgseq;
                back.date = payDay.addDays(3);
                back.shares.push_back({pay.shares.front().first, -pay.shares.front().second});
                l.payments.push_back(back);
            }
        }
        c.liquidations.push_back(std::move(l));
    }
}

// Writes the decrees and their changes to the budget lines, and adds each change to the ALTDO of
// the line in memory. It has to run after buildCommitments, because the special credit is sized by
// what was committed, and before expenditure() writes the DESDIS rows.
void YearBuilder::buildAllotmentChanges()
{
    Prng r = rng_.fork(6);
    int codigo = 0;
    // AN is listed twice and so comes up about twice as often as each of the others.
    static const char *origins[] = {"SP", "EX", "AN", "AN", "OC"};
    for (int d = 1; d <= conf_.decrees; ++d) {
        const QDate when = randomDate(r, year_, static_cast<int>(r.range(2, 11)));
        const QString origem = u(origins[r.below(5)]);
        const int decreto = d;
        // The second decree lacks its law's date, a finding of the decree
        // file; the demo's decrees are complete, and so are those the
        // factor adds to a size of a single decree.
        db::Valor dtlei = kNull;
        // The count tested is the one the size itself defines, not conf_.decrees, which the scale
        // factor may have raised. The demo takes a fixed seven days for its second decree and
        // makes no draw for it.
        if (d != 2 || sizeConf(size_).decrees < 2)
            dtlei = day(when.addDays(-r.range(1, 20)));
        else if (size_ == Tamanho::Demonstracao)
            dtlei = day(when.addDays(-7));
        add("CADDECRETO", "DECRETO, LEI, DTLEI, DTLAN, ORIGEM",
            {num(decreto), text(QString::number(separado(3400) + d) + QLatin1Char('/') + QString::number(year_)), dtlei,
             day(when), text(origem)});
        const std::size_t to = static_cast<std::size_t>(r.below(static_cast<std::int64_t>(fichas_.size())));
        std::size_t from = static_cast<std::size_t>(r.below(static_cast<std::int64_t>(fichas_.size())));
        // Falls back to the first line, or to the second when the first is the target. With a
        // single line, 1 % 1 is 0 and `from` equals `to`, which is why the reductions below test
        // for that.
        if (fichas_[from].empresa != fichas_[to].empresa || from == to)
            from = to == 0 ? 1 % fichas_.size() : 0;
        // Between 5,000.00 and 200,000.00; the division and multiplication drop the cents.
        const Cents value = r.range(500000, 20000000) / 100 * 100;
        // The kind follows the origin: SP is 2, EX is 3, OC is 4, and AN, the only one left, is 1.
        // Kind 1 is also what triggers the matching reduction below.
        const int ie = origem == QLatin1String("SP") ? 2 : origem == QLatin1String("EX") ? 3 : origem == QLatin1String("OC") ? 4 : 1;
        // Keeps three places in step: the DESALD row, the line's ALTDO in memory and the journal
        // entry. All take the same signed value, so a reduction is passed as a negative amount.
        auto change = [&](std::size_t idx, int kind, Cents v, const db::Valor &tipoAnula) {
            add("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, TIPOANULA, VALOR",
                {num(++codigo), num(decreto), num(fichas_[idx].ficha), day(when), num(kind), tipoAnula, money(v)});
            fichas_[idx].altdo += v;
            Event &ev = newEvent(when, fichas_[idx].empresa, QStringLiteral("1.D.010"),
                                 u("ALTERAÇÃO ORÇAMENTÁRIA - DECRETO ") + QString::number(decreto));
            ev.pair(QStringLiteral("5221301000000"), QStringLiteral("6221101000000"), v);
        };
        // An AN decree is balanced by the reduction that follows; the other origins raise the
        // target line without taking from another.
        change(to, ie, value, kNull);
        // An annulment of an unknown kind (4) leaves the reduction without
        // the origin of its resource, a finding of the decree file; the
        // demo's reductions are annulments of allotments (1).
        if (ie == 1 && from != to)
            change(from, 1, -value, text(size_ == Tamanho::Demonstracao ? QStringLiteral("1") : QStringLiteral("4")));
        if (d % 3 == 0 && from != to) { // a transfer between lines
            // Moves a quarter of the decree's value under kind 9, in two rows that add up to zero:
            // a decree of 1000000 puts 250000 on one line and -250000 on the other.
            const Cents t = value / 4;
            change(to, 9, t, kNull);
            change(from, 9, -t, kNull);
        }
    }
    // The special credit line gets its money from a decree of its own.
    for (std::size_t i = 0; i < fichas_.size(); ++i) {
        if (fichas_[i].credito != QLatin1String("ES"))
            continue;
        const QDate when(year_, 3, 15);
        // Takes the number right after the decrees of the loop above, so both have to agree on
        // conf_.decrees.
        const int decreto = conf_.decrees + 1;
        add("CADDECRETO", "DECRETO, LEI, DTLEI, DTLAN, ORIGEM",
            {num(decreto), text(QString::number(separado(3500)) + QLatin1Char('/') + QString::number(year_)),
             day(when.addDays(-5)), day(when),
             text(QStringLiteral("SP"))});
        // Covers all that was committed on the line and leaves 10,000.00 over. The line has no
        // appropriation of its own, so this is its entire budget.
        const Cents v = fichas_[i].committed + 1000000;
        add("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, TIPOANULA, VALOR",
            {num(++codigo), num(decreto), num(fichas_[i].ficha), day(when), num(2), kNull, money(v)});
        fichas_[i].altdo += v;
    }
}

// Writes each planned commitment with its annulment, reinforcement, liquidations, invoices and
// payments, together with the journal entries. The amounts, dates and document numbers come from
// buildCommitments and planExecution; the draws made here affect only details such as invoice
// numbers.
void YearBuilder::writeCommitments()
{
    int nota = 0;
    int rateio = 0;
    Prng r = rng_.fork(7);
    for (const Commitment &c : commitments_) {
        const Ficha &f = fichas_[c.ficha];
        const auto &el = elementOf(f.element);
        const Res line = res(f.fon);
        const QString catec = f.element + QLatin1Char('.') + c.desdobro;
        const QString ano = QString::number(c.restoYear ? c.restoYear : year_);
        // Shared by the commitment, its annulment and its reinforcement. All three keep the number
        // NEMPG and the classification, and differ in primary key, date, amount and text. The
        // earlier classification columns are filled only for commitments of the year before.
        auto despes = [&](int pkemp, const QDate &date, Cents amount, const QString &reforco, const QString &produ) {
            add("DESPES",
                "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, ANO_RESTO, CODLO_ANT, CFPRO_ANT, "
                "CATEC_ANT, CATEC, DESDOBRO, SUBDESDOBRO, VINGRUPO, VINCODIGO, FRC, FONRO, PRODU, NUMLIC, LICIT, "
                "CONVENIO, CONTRATO, CPECULIAR, BALCO_CREDITO",
                {num(pkemp), num(c.nempg), num(c.empresa), num(f.ficha), num(c.codif), day(date), money(amount),
                 text(QString(c.tipo)), text(reforco), c.restoYear ? text(ano) : blankRestoYear(c),
                 c.restoYear ? text(codlo(f.poder, f.orgao, f.unidade)) : kNull,
                 c.restoYear ? text(f.funcao + QLatin1Char('.') + f.subfuncao + QLatin1Char('.') + f.programa +
                                    QLatin1Char('.') + f.projativ)
                             : kNull,
                 c.restoYear ? text(catec) : kNull, text(catec), text(c.desdobro), textOrNull(c.subdesdobro),
                 text(line.vingrupo), text(line.vincodigo), text(f.fon), textOrNull(c.fonro), textOrNull(produ),
                 c.numlic ? num(c.numlic) : kNull, text(c.licit), c.convenio ? num(c.convenio) : kNull,
                 textOrNull(c.contrato), r.chance(95) ? text(QStringLiteral("000")) : kNull, textOrNull(c.balcoCredito)});
        };
        despes(c.pkemp, c.date, c.amount, QStringLiteral("N"), c.produ);
        // The journal uses the commitment's own FONRO when it has one, while the VINGRUPO and
        // VINCODIGO columns above come from the line's resource alone.
        const Res rs = res(f.fon, c.fonro.isEmpty() ? QStringLiteral("0000") : c.fonro);
        // One payable account is chosen per commitment and used by both its liquidations and its
        // payments, so that payments clear the same account the liquidations credited.
        const QString payable = c.balcoCredito.startsWith(QLatin1Char('2')) ? c.balcoCredito : QStringLiteral("2131101000000");
        // A commitment from the year before has its row, but no commitment entry in this year's
        // journal.
        if (!c.restoYear) {
            Event &ev = newEvent(c.date, c.empresa, QStringLiteral("2.R.001"), u("EMPENHO Nº ") + QString::number(c.nempg) +
                                                                               QStringLiteral(" - ") + c.produ.left(120));
            ev.anoDoc = ano;
            ev.ndoc = QString::number(c.nempg);
            ev.pkemp = c.pkemp;
            ev.pair(QStringLiteral("6221101000000"), QStringLiteral("6221301000000"), c.amount, rs);
        }
        if (c.annulment) {
            // The amount is already negative, so the entry uses the same accounts in the same
            // order as the commitment and takes part of it back.
            despes(c.annulmentPkemp, c.annulmentDate, c.annulment, QStringLiteral("N"), u("ANULAÇÃO PARCIAL DO EMPENHO"));
            Event &ev = newEvent(c.annulmentDate, c.empresa, QStringLiteral("2.R.002"),
                                 u("ANULAÇÃO DO EMPENHO Nº ") + QString::number(c.nempg));
            ev.anoDoc = ano;
            ev.ndoc = QString::number(c.nempg);
            ev.pkemp = c.annulmentPkemp;
            ev.pair(QStringLiteral("6221101000000"), QStringLiteral("6221301000000"), c.annulment, rs);
        }
        // Dated ten days after the commitment, or on the last day of the year when that would pass
        // it: a commitment of 25 December is reinforced on the 31st.
        if (c.reinforcement)
            despes(c.reinforcementPkemp, c.date.addDays(10) > yearEnd() ? yearEnd() : c.date.addDays(10), c.reinforcement,
                   QStringLiteral("S"), u("REFORÇO DO EMPENHO"));
        for (const Liquidation &l : c.liquidations) {
            add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, DATA_ANULACAO, VENCIMENTO, PRODU",
                {num(c.pkemp), num(l.numsub), num(l.numliq), day(l.date), money(l.amount), money(l.annulled),
                 l.annulled ? day(std::min(yearEnd(), l.date.addDays(2))) : kNull, day(l.date.addDays(10)),
                 textOrNull(l.produ)});
            // The invoice is dated up to three days before the liquidation and carries its gross
            // amount, without deducting the annulled part.
            if (l.invoice)
                add("NOTA", "CODIGO, PKEMP, NUMSUB, NOTA, SERIE, DATA, VALOR",
                    {num(++nota), num(c.pkemp), num(l.numsub), text(QString::number(r.range(1, 99999))),
                     text(r.chance(70) ? QStringLiteral("1") : QStringLiteral("A")), day(l.date.addDays(-r.range(0, 3))),
                     money(l.amount)});
            // The table keeps gross and annulled amounts apart, while the journal gets just the
            // difference. It equals the amount planExecution used as payable.
            const Cents net = l.amount - l.annulled;
            Event &ev = newEvent(l.date, c.empresa, QStringLiteral("3.R.004"), u("LIQUIDAÇÃO DO EMPENHO Nº ") +
                                                                               QString::number(c.nempg) + QStringLiteral(" - ") +
                                                                               l.produ.left(100));
            ev.anoDoc = ano;
            ev.ndoc = QString::number(l.numliq);
            ev.pkemp = c.pkemp;
            // The first pair records the budget stage, the second the expense against the payable.
            // Both take the net amount.
            ev.pair(QStringLiteral("6221301000000"), QStringLiteral("6221303000000"), net, rs);
            ev.pair(QString::fromLatin1(el.account), payable, net, rs);
            // Each share has a RATEIO_PAGAMENTO row with its own account, but one journal entry
            // covers the payment's total. That entry books the total on the bank account of the
            // first share, even when the payment was split. A returned payment passes through here
            // with a negative total.
            for (const Payment &p : l.payments) {
                Cents total = 0;
                for (const auto &[conta, v] : p.shares) {
                    add("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                        {num(++rateio), num(c.pkemp), num(c.nempg), num(l.numsub), num(p.ordpgseq), day(p.date), money(v),
                         num(conta), num(c.empresa)});
                    total += v;
                }
                Event &pe = newEvent(p.date, c.empresa, QStringLiteral("3.R.040"), u("PAGAMENTO DO EMPENHO Nº ") +
                                                                                    QString::number(c.nempg));
                pe.anoDoc = ano;
                pe.ndoc = QString::number(p.ordpgseq);
                pe.pkemp = c.pkemp;
                pe.pair(QStringLiteral("6221303000000"), QStringLiteral("6221304000000"), total, rs);
                pe.pair(payable, bankAccount_.at(p.shares.front().first), total, rs);
                // The same two accounts appear in receiptEvent in the opposite order, so a payment
                // undoes there what a receipt of equal amount added.
                pe.pair(QStringLiteral("8211101000000"), QStringLiteral("7211101000000"), total, rs);
            }
        }
    }
}

// Rows keyed in by an older version of the suite carry a blank
// remaining-payable year instead of none.
db::Valor YearBuilder::blankRestoYear(const Commitment &c) const
{
    // Picks commitments 29, 58, 87 and so on of each entity by their number. No draw is involved,
    // so writeCommitments makes the same draws whether the value is blank or null.
    return size_ != Tamanho::Pequeno && c.nempg % 29 == 0 ? text(QString()) : kNull;
}

// Remaining payables of the year before kept on extra-budgetary lines:
// processed ones (3211) and unprocessed ones (3212), with the earlier
// year's classification, liquidated and paid during this year, and one
// more extra line of another kind whose commitments the PAD files leave
// out. Written last so that the data drawn before stays as it was.
void YearBuilder::remainingPayablesOnExtraLines()
{
    // Without budget lines there is no classification to copy, and without companies no supplier
    // to draw.
    if (size_ == Tamanho::Pequeno || fichas_.empty() || companies_.empty())
        return;
    Prng r = rng_.fork(11);
    int pkemp = 0;
    std::map<int, int> numliq, ordpg;
    for (const Commitment &c : commitments_) {
        // Continues from the highest number in use. The annulment and reinforcement keys have to
        // be looked at too, because they were assigned after those of the commitments.
        pkemp = std::max({pkemp, c.pkemp, c.annulmentPkemp, c.reinforcementPkemp});
        for (const Liquidation &l : c.liquidations) {
            numliq[c.empresa] = std::max(numliq[c.empresa], l.numliq);
            for (const Payment &p : l.payments)
                ordpg[c.empresa] = std::max(ordpg[c.empresa], p.ordpgseq);
        }
    }
    struct Line {
        int ficha;
        const char *balco;
    };
    static const Line lines[] = {{90001, "3211100000000"}, {90002, "3212100000000"}, {90003, "3221100000000"}};
    // 300 commitments per line for the large size and 30 for the others that get this far, times
    // the scale factor.
    const int perLine = (size_ == Tamanho::Grande ? 300 : 30) * escala_;
    const int empresa = 1;
    std::vector<std::size_t> budget; // the entity's budget lines, for the earlier classification
    for (std::size_t i = 0; i < fichas_.size(); ++i)
        if (fichas_[i].empresa == empresa && fichas_[i].element.startsWith(QLatin1Char('3')))
            budget.push_back(i);
    if (budget.empty())
        return;
    // These series start at offsets of their own, apart from the numbers given out by
    // writeCommitments. Liquidation and payment order numbers instead go on from the highest found
    // above.
    int nempg = separado(8000);
    int nota = separado(9000000);
    int rateio = separado(9000000);
    const Ficha &home = fichas_[budget.front()];
    for (const Line &line : lines) {
        // The line takes organ and unit from the first budget line found and has no appropriation.
        // Its resource is 0001, whatever resource its commitments name.
        add("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, "
                      "ALTDO, EXTRA, BALCO",
            {num(line.ficha), num(empresa), num(home.poder), text(home.orgao), text(home.unidade),
             text(codlo(home.poder, home.orgao, home.unidade)), text(QStringLiteral("0001")), text(QStringLiteral("001")),
             text(QStringLiteral("001")), text(QStringLiteral("0000")), money(0), money(0), text(QStringLiteral("S")),
             text(QString::fromLatin1(line.balco))});
        for (int k = 0; k < perLine; ++k) {
            // The commitment hangs on the extra line, but a random budget line of the entity
            // supplies its old classification, its resource and the range of its amount.
            const Ficha &f = fichas_[budget[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(budget.size())))]];
            const auto &el = elementOf(f.element);
            const QString desdobro = u(el.unfoldings.front().code);
            const QDate date = randomDate(r, year_ - 1, static_cast<int>(r.range(3, 12)));
            const Cents amount = std::max<Cents>(100, r.skewedCents(el.lo, el.hi) / conf_.amountDivisor);
            const int codif = companies_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(companies_.size())))];
            const int pk = ++pkemp;
            const int numero = ++nempg;
            add("DESPES",
                "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, ANO_RESTO, CODLO_ANT, CFPRO_ANT, "
                "CATEC_ANT, CATEC, DESDOBRO, VINGRUPO, VINCODIGO, FRC, PRODU, LICIT, CPECULIAR, BALCO_CREDITO",
                {num(pk), num(numero), num(empresa), num(line.ficha), num(codif), day(date), money(amount),
                 text(QStringLiteral("O")), text(QStringLiteral("N")), text(QString::number(year_ - 1)),
                 text(codlo(f.poder, f.orgao, f.unidade)),
                 text(f.funcao + QLatin1Char('.') + f.subfuncao + QLatin1Char('.') + f.programa + QLatin1Char('.') +
                      f.projativ),
                 text(f.element + QLatin1Char('.') + desdobro), text(f.element + QLatin1Char('.') + desdobro),
                 text(desdobro), text(res(f.fon).vingrupo), text(res(f.fon).vincodigo), text(f.fon),
                 text(u("RESTOS A PAGAR DE ") + QString::number(year_ - 1) + QStringLiteral(" - ") +
                      u(el.name).left(80)),
                 text(u("DISPENSA (ART. 24)")), text(QStringLiteral("000")),
                 text(QStringLiteral("2132101000000"))});
            // The unliquidated ones stop here; the next test stops those that are liquidated but
            // not paid. Between them the lines end up with balances at each stage.
            if (!r.chance(80))
                continue;
            // At most 149 days into the year. The payment adds up to 20 more, so it stays well
            // inside the year and needs no limit.
            const QDate liq = yearStart().addDays(r.below(150));
            const int numsub = 1;
            add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                {num(pk), num(numsub), num(++numliq[empresa]), day(liq), money(amount), money(0),
                 day(liq.addDays(10)), text(u("LIQUIDAÇÃO DE RESTOS A PAGAR - NF EM ANEXO"))});
            if (r.chance(60))
                add("NOTA", "CODIGO, PKEMP, NUMSUB, NOTA, SERIE, DATA, VALOR",
                    {num(++nota), num(pk), num(numsub), text(QString::number(r.range(1, 99999))),
                     text(QStringLiteral("1")), day(liq), money(amount)});
            if (!r.chance(85))
                continue;
            const int seq = ++ordpg[empresa];
            const QDate pay = liq.addDays(r.range(0, 20));
            // Some payments draw on two accounts.
            const Cents first = r.chance(20) && amount > 1 ? amount / 2 : amount;
            // An amount of 101 split between two accounts gives 50 here and 51 in the second row,
            // which is written only when something is left over.
            add("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                {num(++rateio), num(pk), num(numero), num(numsub), num(seq), day(pay), money(first),
                 num(bankFor(empresa, f.fon)), num(empresa)});
            if (first != amount)
                add("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                    {num(++rateio), num(pk), num(numero), num(numsub), num(seq), day(pay), money(amount - first),
                     num(bankFor(empresa, QStringLiteral("0001"))), num(empresa)});
        }
    }
}

// Remaining payables of the three powers: extra-budgetary lines on the
// 3211 account, one carried from earlier years (RPROC 'S') and one of the
// year ('N'), each committed, liquidated in part and paid in part, so
// that processed and unprocessed payables show in both columns. Numbered
// apart, drawn from a generator of their own and written last.
void YearBuilder::remainingPayables()
{
    // Applies only to years on the chart that chart2018() reports.
    if (!chart2018() || companies_.empty())
        return;
    // Seeded from the year alone and not forked from rng_, so the draws here do not touch those of
    // the other methods, and the same year gives the same figures.
    Prng r(0x4E57A5ull * static_cast<std::uint64_t>(year_));
    struct Linha {
        int empresa, poder;
        const char *orgao;
    };
    static const Linha linhas[] = {{1, 2, "04"}, {2, 1, "01"}, {3, 3, "11"}};
    // Raised before use, so the six lines, two for each of the three entities, are numbered 90401
    // to 90406.
    int ficha = 90400;
    int pkemp = separado(8200000);
    int numliq = separado(920000);
    int rateio = separado(9600000);
    for (const Linha &l : linhas) {
        // Entity 3 uses resource 0050 and the other two 0001. The same code goes into the line,
        // the commitment and the choice of bank account.
        const QString fon = l.empresa == 3 ? QStringLiteral("0050") : QStringLiteral("0001");
        const Res rs = res(fon);
        for (const char *rproc : {"S", "N"}) {
            const int f = ++ficha;
            add("DESDIS",
                "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
                "GRUPO, MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, "
                "BALCO, RPROC",
                {num(f), num(l.empresa), num(l.poder), text(u(l.orgao)), text(QStringLiteral("01")),
                 text(codlo(l.poder, u(l.orgao), QStringLiteral("01"))), text(QStringLiteral("04")),
                 text(QStringLiteral("122")), text(QStringLiteral("0001")), text(QStringLiteral("2001")),
                 text(QStringLiteral("3")), text(QStringLiteral("3")), text(QStringLiteral("90")),
                 text(QStringLiteral("39")), text(fon), text(rs.vingrupo), text(rs.vincodigo),
                 text(QStringLiteral("0000")), money(0), money(0), text(QStringLiteral("S")),
                 text(QStringLiteral("OR")), text(QStringLiteral("3211101000000")),
                 text(QString::fromLatin1(rproc))});
            // The cents are dropped and the floor is 10.00. A value of 5000000 is liquidated for
            // 4000000 and paid for 2000000, leaving 2000000 liquidated but unpaid and 1000000 not
            // liquidated.
            const Cents quantia = std::max<Cents>(1000, r.range(2000000, 8000000) / conf_.amountDivisor / 100 * 100);
            const QDate d(year_, 3, 10);
            const int pk = ++pkemp;
            // The primary key also serves as the commitment number, which keeps NEMPG unique
            // without another counter.
            add("DESPES", "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, CATEC, CATEGORIA, "
                          "DESDOBRO, SUBDESDOBRO, FRC",
                {num(pk), num(pk), num(l.empresa), num(f), num(companies_.front()), day(d), money(quantia),
                 text(QStringLiteral("O")), text(QStringLiteral("N")), text(QStringLiteral("3.3.90.39.00")),
                 text(QStringLiteral("3")), text(QStringLiteral("00")), kNull, text(fon)});
            // Four fifths liquidated, two fifths paid: both kinds remain.
            const Cents liquidado = quantia / 5 * 4;
            add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                {num(pk), num(1), num(++numliq), day(d.addDays(20)), money(liquidado), money(0),
                 day(d.addDays(30)), text(u("LIQUIDAÇÃO"))});
            // A braced list is evaluated from left to right, so ORDPGSEQ gets the value that
            // CODIGO has just been raised to.
            add("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                {num(++rateio), num(pk), num(pk), num(1), num(rateio), day(d.addDays(25)), money(liquidado / 2),
                 num(bankFor(l.empresa, fon)), num(l.empresa)});
        }
    }
}

// An extraordinary credit opened during the year on a line of its own:
// one decree that names no resource for it and one that does, so that
// the decree file and the expenditure balance carry every kind of
// credit. Written after the journal, like the lines above, so that the
// data drawn before stays as it was; the journal does not show it.
void YearBuilder::extraordinaryCreditDecrees()
{
    if (size_ == Tamanho::Pequeno)
        return;
    // The line is modelled on the first one of entity 1, whose organ, unit and programme it keeps.
    const auto home = std::find_if(fichas_.begin(), fichas_.end(), [](const Ficha &f) { return f.empresa == 1; });
    if (home == fichas_.end())
        return;
    Prng r = rng_.fork(31);
    // Works on a copy, so fichas_ does not gain the line and methods that go through that list do
    // not see it.
    Ficha f = *home;
    f.ficha = 90101;
    f.element = QStringLiteral("3.3.90.39");
    f.fon = QStringLiteral("0040"); // not among the action's own resources: a line of its own
    f.credito = QStringLiteral("EX");
    // Opened between April and June and widened 20 to 60 days later, so both decrees fall before
    // September.
    const QDate opened = randomDate(r, year_, static_cast<int>(r.range(4, 6)));
    const QDate widened = opened.addDays(r.range(20, 60));
    const Cents first = r.range(2000000, 8000000) / 100 * 100;
    const Cents second = r.range(500000, 2000000) / 100 * 100;
    const Res rs = res(f.fon);
    // The initial appropriation is zero and ALTDO is the sum of the two decrees, so it has to
    // match the two DESALD rows written below: 3000000 and 1000000 would give 4000000.
    add("DESDIS",
        "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, BALCO",
        {num(f.ficha), num(f.empresa), num(f.poder), text(f.orgao), text(f.unidade),
         text(codlo(f.poder, f.orgao, f.unidade)), text(f.funcao), text(f.subfuncao), text(f.programa),
         text(f.projativ), text(f.element.mid(0, 1)), text(f.element.mid(2, 1)), text(f.element.mid(4, 2)),
         text(f.element.mid(7, 2)), text(f.fon), text(rs.vingrupo), text(rs.vincodigo), text(QStringLiteral("0000")),
         money(0), money(first + second), text(QStringLiteral("N")), text(f.credito),
         text(QString::fromLatin1(elementOf(f.element).account))});
    const struct {
        int decreto, lei;
        const char *origem;
        QDate when;
        int ie;
        Cents value;
    } decrees[] = {
        {separado(9000) + 1, separado(3600) + 1, "EX", opened, 3, first},  // calamity: no resource behind it
        {separado(9000) + 2, separado(3600) + 2, "SP", widened, 2, second}, // widened with last year's surplus
    };
    int codigo = separado(900000);
    for (const auto &d : decrees) {
        // The law is dated two days before its decree.
        add("CADDECRETO", "DECRETO, LEI, DTLEI, DTLAN, ORIGEM",
            {num(d.decreto), text(QString::number(d.lei) + QLatin1Char('/') + QString::number(year_)),
             day(d.when.addDays(-2)), day(d.when), text(QString::fromLatin1(d.origem))});
        add("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, TIPOANULA, VALOR",
            {num(++codigo), num(d.decreto), num(f.ficha), day(d.when), num(d.ie), kNull, money(d.value)});
    }
}

// Writes the extra-budgetary accounts, their DESDIS lines and their monthly movements with journal
// entries. Each movement is a pair of amounts, one coming in and one going out, whose order
// depends on whether the account is an asset.
void YearBuilder::extraBudgetary()
{
    Prng r = rng_.fork(8);
    std::map<int, int> perEntity;
    // Goes on from the last budget line. buildFichas numbers them in ascending order, so the last
    // element has the highest number and expenditure() must have run before this.
    int ficha = fichas_.empty() ? 0 : fichas_.back().ficha;
    int extra = 0;
    int mov = 0;
    for (const auto &x : ref::extraRecords()) {
        // Records beyond an entity's limit are skipped before they take a number, so EXTRA stays
        // consecutive. A limit of 0 keeps them all.
        if (conf_.extraLimit && ++perEntity[x.entity] > conf_.extraLimit)
            continue;
        ++extra;
        const QString account = u(x.account);
        add("EXTRA", "EXTRA, NOME, BALCO, BALCO_TCE, EMPRESA",
            {num(extra), text(u(x.name)), text(account), text(account), num(x.entity)});
        add("DESDIS", "FICHA, EMPRESA, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, BALCO, FICHA_EXTRA",
            {num(++ficha), num(x.entity), text(QStringLiteral("0001")), text(QStringLiteral("001")),
             text(QStringLiteral("001")), text(QStringLiteral("0000")), money(0), money(0), text(QStringLiteral("S")),
             text(account), num(extra)});
        // The pension fund's withholdings also show under its own resource.
        if (x.entity == 3)
            add("DESDIS", "FICHA, EMPRESA, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, BALCO, FICHA_EXTRA",
                {num(++ficha), num(x.entity), text(QStringLiteral("0050")), text(QStringLiteral("002")),
                 text(QStringLiteral("050")), text(QStringLiteral("0000")), money(0), money(0), text(QStringLiteral("S")),
                 text(account), num(extra)});
        // Money moves through the account of resource 0001 for entity 3 as well, while its entries
        // are marked with resource 0050.
        const int conta = bankFor(x.entity, QStringLiteral("0001"));
        const Res rs = res(x.entity == 3 ? QStringLiteral("0050") : QStringLiteral("0001"));
        const int months = size_ == Tamanho::Pequeno ? 3 : 12;
        // Movements per account and month: eight for the large size, two for the demo and one
        // otherwise, multiplied by the scale factor.
        const int perMonth = (size_ == Tamanho::Grande ? 8 : size_ == Tamanho::Demonstracao ? 2 : 1) * escala_;
        for (int m = 1; m <= months; ++m) {
            for (int k = 0; k < perMonth; ++k) {
                const Cents v = r.range(50000, x.asset ? 2000000 : 6000000);
                const QDate in = QDate(year_, m, std::min(25, QDate(year_, m, 1).daysInMonth()));
                // What comes in on 25 March goes out on 20 April. December has no following month
                // within the year, so its second half is dated the 30th.
                const QDate out = m < 12 ? QDate(year_, m + 1, 20) : QDate(year_, 12, 30);
                // Withholdings come in with the payroll and are paid over
                // the next month; deposits go out and come back.
                const QDate credit = x.asset ? out : in;
                const QDate debit = x.asset ? in : out;
                // For withholdings, the first December movement pays over only half, which leaves
                // a balance owed at the end of the year: of 300001, 150000 is paid. Deposits come
                // back in full.
                const Cents back = x.asset ? v : (m == 12 && k == 0 ? v / 2 : v);
                // The row on the credit side is always written first and the one on the debit side
                // second. The document numbers below rely on that, taking mov - 1 for the first
                // and mov for the second.
                add("EXTMOV", "CODIGO, EXTRA, DTLAN, DEBIT, CREDI, HISTORICO, EMPRESA",
                    {num(++mov), num(extra), day(credit), money(0), money(x.asset ? back : v),
                     text(x.asset ? u("DEVOLUÇÃO DE DEPÓSITO") : u("RETENÇÃO EM FOLHA - ") + u(x.name)), num(x.entity)});
                add("EXTMOV", "CODIGO, EXTRA, DTLAN, DEBIT, CREDI, HISTORICO, EMPRESA",
                    {num(++mov), num(extra), day(debit), money(x.asset ? v : back), money(0),
                     text(x.asset ? u("DEPÓSITO JUDICIAL") : u("RECOLHIMENTO - ") + u(x.name)), num(x.entity)});
                const QString bank = bankAccount_.at(conta);
                Event &ei = newEvent(credit, x.entity, QStringLiteral("4.R.27"), u("EXTRAORÇAMENTÁRIO: ") + u(x.name));
                ei.ndoc = QString::number(mov - 1);
                Event &eo = newEvent(debit, x.entity, QStringLiteral("4.R.28"), u("EXTRAORÇAMENTÁRIO: ") + u(x.name));
                eo.ndoc = QString::number(mov);
                // A deposit leaves the bank and later returns to it. A withholding does not touch
                // the bank when it comes in: it is taken from 2111101000000, the payable account
                // buildCommitments gives to payroll, and the bank is used only when it is paid
                // over.
                if (x.asset) {
                    eo.pair(account, bank, v, rs);
                    ei.pair(bank, account, back, rs);
                } else {
                    ei.pair(QStringLiteral("2111101000000"), account, v, rs);
                    eo.pair(account, bank, back, rs);
                }
            }
        }
    }
}

// Works in stages that depend on each other: the chart of codes, the choice of records with their
// budgets, the deductions that refer to them, the forecast rows, and last the receipts. Record
// numbers come from one counter in that order, so moving a stage changes the numbers of those
// after it.
void YearBuilder::revenue()
{
    Prng r = rng_.fork(9);
    // The chart: every record's code with its ancestors, the deductions.
    std::map<QString, QString> names;
    std::set<QString> analytic;
    std::map<QString, QString> groups;
    for (const auto &g : revenueGroups())
        groups[u(g.code)] = u(g.name);
    for (const auto &rv : revenues()) {
        const QString code = u(rv.code);
        names[code] = u(rv.name);
        analytic.insert(code);
        // Adds the missing ancestors at levels 1 up to one above the code's own, so the chart has
        // no gaps between a record and its root.
        for (int k = 1; k < revenueLevel(code); ++k) {
            const QString anc = revenueAncestor(code, k);
            // The first name given to an ancestor stays. A revenue whose own code was entered
            // earlier as an ancestor still gets its proper name, because that assignment
            // overwrites.
            if (names.count(anc))
                continue;
            auto g = groups.find(anc);
            // Uses the group's name when there is one, and otherwise borrows the revenue's name
            // without its " - PRINCIPAL" suffix.
            QString name = g != groups.end() ? g->second : u(rv.name);
            names[anc] = name.replace(QStringLiteral(" - PRINCIPAL"), QString());
        }
    }
    for (const auto &d : deductions()) {
        names[u(d.code)] = u(d.name);
        analytic.insert(u(d.code));
    }
    // The deductions do not add their ancestors, so their top level is put in by hand.
    names[QStringLiteral("9000.00.0.0.00.00.00.00")] = groups[QStringLiteral("9000.00.0.0.00.00.00.00")];
    // The map is ordered by code, so ancestors are written before the codes below them. Codes of
    // revenues and deductions get type A, those added only as ancestors S.
    for (const auto &[code, name] : names) {
        revenueCodes_.insert(code);
        const QString digits = QString(code).remove(QLatin1Char('.'));
        add("RECTAB", "CODRE, NOMRE, TIPO, NIVEL, VALIDO, CODRE_ORIGEM, CODRENUMERO, N1, N2",
            {text(code), text(name), text(analytic.count(code) ? QStringLiteral("A") : QStringLiteral("S")),
             num(revenueLevel(code)), text(QStringLiteral("S")), text(code), text(digits),
             text(revenueAncestor(code, 1)), text(revenueAncestor(code, 2))});
    }
    // A code of the old chart, no longer valid.
    add("RECTAB", "CODRE, NOMRE, TIPO, NIVEL, VALIDO, CODRE_ORIGEM, CODRENUMERO, N1, N2",
        {text(QStringLiteral("1112.02.0.0.00.00.00.00")), text(u("IMPOSTO PREDIAL E TERRITORIAL URBANO (EXTINTO)")),
         text(QStringLiteral("A")), num(5), text(QStringLiteral("N")), kNull, text(QStringLiteral("1112020000000000")),
         text(QStringLiteral("1000.00.0.0.00.00.00.00")), text(QStringLiteral("1100.00.0.0.00.00.00.00"))});

    // Records, budget and monthly forecast, forecast changes, receipts.
    int ficha = 0;
    int prerec = 0;
    int recalp = 0;
    int receit = 0;
    std::map<int, int> perEntity;
    std::map<QString, int> fichaOf;
    std::map<QString, Cents> budgetOf;
    struct Rec {
        int ficha;
        int empresa;
        QString code;
        QString fon;
        QString account;
        Cents budget;
    };
    std::vector<Rec> recs;
    for (const auto &rv : revenues()) {
        // The small sizes keep what the other states' models read (amendments, 2018's code).
        const bool doEstado = uf_ != Uf::RS && (QLatin1String(rv.code).startsWith(QLatin1String("1718.08")) ||
                                                QLatin1String(rv.code).startsWith(QLatin1String("1210.04")));
        // The state-specific codes are tested first and so do not use up the entity's allowance.
        if (conf_.revenueLimit && !doEstado && ++perEntity[rv.entity] > conf_.revenueLimit)
            continue;
        // A larger municipality collects more, in more receipts of the same size.
        Rec rec{++ficha, rv.entity, u(rv.code), u(rv.resource), u(rv.account),
                r.range(rv.annualLo, rv.annualHi) / 100 * 100 * escala_};
        recs.push_back(rec);
        // The deductions look up their revenue by code in these two maps, which hold only the
        // revenues that were kept.
        fichaOf[rec.code] = rec.ficha;
        budgetOf[rec.code] = rec.budget;
    }
    struct Ded {
        int ficha;
        int reduced;
        QString code;
        int percent;
        Cents budget;
    };
    std::vector<Ded> deds;
    int dedLink = 0;
    for (const auto &d : deductions()) {
        auto it = fichaOf.find(u(d.reduced));
        // A deduction whose revenue was dropped by the limit is dropped with it.
        if (it == fichaOf.end())
            continue;
        // Deductions have negative budgets. On a revenue of 1200000, one of 20 percent gets
        // -240000; one without a percentage gets a two-hundredth, -6000.
        const Cents budget = d.percent ? -(budgetOf[u(d.reduced)] * d.percent / 100) : -(budgetOf[u(d.reduced)] / 200);
        deds.push_back({++ficha, it->second, u(d.code), d.percent, budget});
        add("RECORC_DEDUCOES", "CODIGO, FICHA, CODRE, CODRE_REF, COD_TCE, EMPRESA",
            {num(++dedLink), num(it->second), text(u(d.reduced)), text(u(d.code)), kNull, num(1)});
    }
    auto unitOf = [this](const QString &code) {
        for (const auto &rv : revenues())
            if (u(rv.code) == code)
                return u(rv.unit);
        return QStringLiteral("0401");
    };
    // Writes everything a forecast record needs: its RECDIS and RECORC rows, twelve monthly PREREC
    // rows and the opening journal entry. It is called for revenues, deductions and the demo's
    // shares alike, so `budget` may be negative.
    auto record = [&](int f, int empresa, const QString &code, const QString &fon, const QString &unit, Cents budget) {
        const Res rs = res(fon);
        // Parliamentary amendments carry their national source and complement
        // (3110 individual, 3120 bench); SP tells them by the fund-link group.
        const bool emenda = code.startsWith(QLatin1String("1718.08.1"));
        const bool bancada = code.startsWith(QLatin1String("1718.08.2"));
        const QString complemento = emenda ? QStringLiteral("3110") : bancada ? QStringLiteral("3120") : QString();
        QString vingrupo = rs.vingrupo;
        if (uf_ == Uf::SP && (emenda || bancada))
            vingrupo = emenda ? QStringLiteral("800") : QStringLiteral("900");
        add("RECDIS", "FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, EXTRA, TOTOR, COMPFR_STN",
            {num(f), num(empresa), text(code), text(unit), text(fon), text(vingrupo), text(rs.vincodigo),
             text(complemento.isEmpty() ? QStringLiteral("0000") : complemento), text(QStringLiteral("N")),
             money(budget), complemento.isEmpty() ? kNull : text(complemento)});
        add("RECORC", "FICHA, CODRE, TOTOR, EMPRESA", {num(f), text(code), money(budget), num(empresa)});
        // Monthly forecast: twelfths, the rounding left to December.
        Cents spread = 0;
        // A budget of 1000000 gives eleven months of 83333, together 916663, and 83337 in
        // December. The twelve parts add up to the budget exactly, for negative ones too.
        for (int m = 1; m <= 12; ++m) {
            const Cents part = m < 12 ? budget / 12 : budget - spread;
            spread += part;
            add("PREREC", "CODIGO, FICHARECORC, CODRE, MES, TOTAL", {num(++prerec), num(f), text(code), num(m), money(part)});
        }
        Event &ev = newEvent(yearStart(), empresa, QStringLiteral("1.R.001"), u("PREVISÃO INICIAL DA RECEITA"));
        ev.pair(QStringLiteral("5211101000000"), QStringLiteral("6211101000000"), budget);
    };
    // The demo's executive splits, as it collects them, the taxes and shared
    // transfers that found the health and education minimums: a quarter to
    // education (0020), 15 % to health (0040), the rest free. Each share has a
    // record of its own; the shares' records come after the deductions'.
    struct Quinhao {
        int ficha;
        QString fon;
        int percent;
    };
    std::map<int, std::vector<Quinhao>> quinhoes;
    auto repartida = [&](const Rec &rec) {
        static const QStringList base = {QStringLiteral("111"),     QStringLiteral("1118024"), QStringLiteral("1718012"),
                                         QStringLiteral("1718013"), QStringLiteral("1718014"), QStringLiteral("1718015"),
                                         QStringLiteral("1718018"), QStringLiteral("171806"),  QStringLiteral("1728011"),
                                         QStringLiteral("1728012"), QStringLiteral("1728013")};
        // The prefixes are compared with the code without its dots, so their length decides how
        // wide a branch they cover.
        const QString digitos = QString(rec.code).remove(QLatin1Char('.'));
        return size_ == Tamanho::Demonstracao && rec.empresa == 1 &&
               std::any_of(base.begin(), base.end(), [&](const QString &p) { return digitos.startsWith(p); });
    };
    for (Rec &rec : recs) {
        if (!repartida(rec))
            continue;
        rec.fon = QStringLiteral("0001");
        // The record itself becomes the free part on 0001. The shares get number 0 for now and
        // their real numbers once the records of the revenues and deductions are written; partes()
        // must not be used before that.
        quinhoes[rec.ficha] = {{0, QStringLiteral("0020"), 25}, {0, QStringLiteral("0040"), 15}};
    }
    // Subtracts each share as rounded instead of taking 60 percent directly, so no cent is lost:
    // 1001 less 250 and 150 leaves 601.
    auto semQuinhoes = [&](const Rec &rec) {
        Cents resto = rec.budget;
        auto it = quinhoes.find(rec.ficha);
        if (it != quinhoes.end())
            for (const Quinhao &q : it->second)
                resto -= rec.budget * q.percent / 100;
        return resto;
    };
    for (const Rec &rec : recs)
        record(rec.ficha, rec.empresa, rec.code, rec.fon, unitOf(rec.code), semQuinhoes(rec));
    for (const Ded &d : deds) {
        // The search finds its record, because a deduction is kept only when its revenue is in
        // fichaOf, which is filled together with recs.
        const Rec &red = *std::find_if(recs.begin(), recs.end(), [&](const Rec &x) { return x.ficha == d.reduced; });
        // The deductions for the formation of FUNDEB belong to its source.
        const bool fundeb = chart2018() && d.code.startsWith(QLatin1String("95"));
        record(d.ficha, red.empresa, d.code, fundeb ? QStringLiteral("0031") : red.fon, unitOf(red.code), d.budget);
    }
    for (const Rec &rec : recs) {
        auto it = quinhoes.find(rec.ficha);
        if (it == quinhoes.end())
            continue;
        for (Quinhao &q : it->second) {
            // Stores the number in the map, where partes() reads it for the receipts. The amount
            // uses the same formula as semQuinhoes, and both have to round alike for the parts to
            // add up to the budget.
            q.ficha = ++ficha;
            record(q.ficha, rec.empresa, rec.code, q.fon, unitOf(rec.code), rec.budget * q.percent / 100);
        }
    }
    // A receipt's amount on each record of its revenue: the shares and the
    // rest. The money and its entry stay whole in the revenue's own account,
    // from which the demo pays the linked spending: the demo's cash by source
    // and its journal stay as they were.
    struct Parte {
        int ficha;
        QString fon;
        Cents valor;
    };
    auto partes = [&](const Rec &rec, Cents v) {
        // The first part is the revenue's own record and gives up what each share takes: 1000
        // becomes 600, 250 and 150. A share that rounds to zero has no row, so 3 stays whole.
        // Negative amounts are split in the same way for cancellations.
        std::vector<Parte> p{{rec.ficha, rec.fon, v}};
        auto it = quinhoes.find(rec.ficha);
        if (it != quinhoes.end())
            for (const Quinhao &q : it->second) {
                const Cents s = v * q.percent / 100;
                if (!s)
                    continue;
                p.front().valor -= s;
                p.push_back({q.ficha, q.fon, s});
            }
        return p;
    };
    // Forecast re-estimates during the year.
    for (const Rec &rec : recs) {
        // The small size re-estimates each of its records, the others only some of them.
        if (!r.chance(size_ == Tamanho::Pequeno ? 100 : 40))
            continue;
        const QDate when = randomDate(r, year_, static_cast<int>(r.range(3, 10)));
        // Between 8 percent less and 15 percent more than the budget, with the cents dropped; the
        // amount can be negative.
        const Cents v = rec.budget * r.range(-8, 15) / 100 / 100 * 100;
        add("RECALP", "CODIGO, FICHA, DTLAN, VALOR, DECRETO, HISTORICO",
            {num(++recalp), num(rec.ficha), day(when), money(v), kNull, text(u("REESTIMATIVA DA RECEITA"))});
    }
    // Receipts; a receipt of a reduced revenue brings its deductions.
    const int months = conf_.receiptMonths;
    for (const Rec &rec : recs) {
        const Res rs = res(rec.fon);
        const int conta = bankFor(rec.empresa, rec.fon);
        for (int m = 1; m <= months; ++m) {
            // A twelfth of the budget, varied between 80 and 120 percent. The whole budget is used
            // even for revenues divided into shares, because partes() divides each receipt later.
            const Cents monthly = rec.budget / 12 * r.range(80, 120) / 100;
            const int n = conf_.receiptsPerMonth;
            for (int k = 0; k < n; ++k) {
                // Each receipt lies within about a tenth of an equal part: 120000 in two receipts
                // gives 60000 plus or minus 6001. The extra cent at both ends keeps the range open
                // when the tenth rounds to zero, and the floor is 1.00.
                const Cents v = std::max<Cents>(100, monthly / n + r.range(-monthly / (n * 10) - 1, monthly / (n * 10) + 1));
                const QDate when = randomDate(r, year_, m);
                int deduz = 0;
                for (const Ded &d : deds)
                    if (d.reduced == rec.ficha && d.percent)
                        deduz = d.ficha;
                int idPrincipal = 0;
                for (const Parte &pt : partes(rec, v)) {
                    // The revenue's own record carries the link to the deduction and supplies the
                    // number for the journal entry; the rows of the shares have neither.
                    const bool principal = pt.ficha == rec.ficha;
                    const int id = ++receit;
                    if (principal)
                        idPrincipal = id;
                    add("RECEIT",
                        "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                        {num(id), num(pt.ficha), day(when), day(when), money(pt.valor), text(QStringLiteral("N")),
                         deduz && principal ? num(deduz) : kNull, num(conta),
                         text(u("ARRECADAÇÃO - ") + names[rec.code].left(150)), num(rec.empresa), num(id)});
                }
                // One entry for the whole amount, after the parts are written, because it takes
                // its number from the principal row.
                receiptEvent(when, rec.empresa, rec.account, conta, v, rs, idPrincipal);
                for (const Ded &d : deds) {
                    if (d.reduced != rec.ficha)
                        continue;
                    // Refund deductions happen only now and then.
                    const Cents dv = d.percent ? -(v * d.percent / 100) : (r.chance(10) ? -std::max<Cents>(100, v / 50) : 0);
                    if (!dv)
                        continue;
                    const int did = ++receit;
                    // The deduction entry names the revenue it reduces (the
                    // receipt keeps its link to the deduction, which the PAD
                    // counts); years of today's chart keep their data as it was.
                    add("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                        {num(did), num(d.ficha), day(when), day(when), money(dv), text(QStringLiteral("N")),
                         chart2018() ? num(rec.ficha) : kNull, num(conta), text(u("DEDUÇÃO - ") + names[d.code].left(150)),
                         num(rec.empresa), num(did)});
                    // Uses the account of the revenue being reduced; the negative amount takes the
                    // deduction back out of it and out of the bank account.
                    receiptEvent(when, rec.empresa, rec.account, conta, dv, rs, did);
                }
                // A receipt now and then is cancelled in part.
                if (r.chance(4)) {
                    // Between 5 and 30 percent of the receipt, as a negative amount of at least
                    // one cent, dated up to ten days later but not beyond the end of the year.
                    const Cents back = -std::max<Cents>(1, v * r.range(5, 30) / 100);
                    const QDate later = std::min(yearEnd(), when.addDays(r.range(1, 10)));
                    int idPrincipal = 0;
                    // The cancellation is spread over the same records as the receipt, with each
                    // row marked S. Its entry is numbered by the row of the revenue's own record.
                    for (const Parte &pt : partes(rec, back)) {
                        const int aid = ++receit;
                        if (pt.ficha == rec.ficha)
                            idPrincipal = aid;
                        add("RECEIT",
                            "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                            {num(aid), num(pt.ficha), day(later), day(later), money(pt.valor), text(QStringLiteral("S")),
                             kNull, num(conta), text(u("ANULAÇÃO DE RECEITA")), num(rec.empresa), num(aid)});
                    }
                    receiptEvent(later, rec.empresa, rec.account, conta, back, rs, idPrincipal);
                }
            }
        }
    }
}

// The demo's cash ends the year as a municipality's does, no source
// below zero: the executive pays the chamber its monthly share and moves
// free resources to the sources whose spending went beyond their
// receipts.
void YearBuilder::financiaFontes()
{
    const QString banco = QStringLiteral("1111102000000");
    const QString livre = QStringLiteral("0001");
    // Keyed by entity and source. The balance comes from the journal entries made so far, so this
    // has to run after the methods that book receipts and payments; entries added later would not
    // be taken into account.
    std::map<std::pair<int, QString>, Cents> saldo, saidas;
    for (const Event &e : events_)
        for (const Posting &p : e.rows)
            if (p.balco == banco && !p.res.fon.isEmpty()) {
                saldo[{e.ug, p.res.fon}] += p.debit - p.credit;
                saidas[{e.ug, p.res.fon}] += p.credit;
            }
    // What a source needs: its shortfall and a tenth of its year's payments.
    auto falta = [&](int ug, const QString &fon) -> Cents {
        // A source at -1000000 that paid out 3000000 in the year needs 1000000 + 300000 = 1300000,
        // rounded down to whole units. One at zero or above needs nothing. The transfers below do
        // not update `saldo`, so each need is measured on the balances found above.
        const Cents s = saldo[{ug, fon}];
        return s >= 0 ? 0 : (-s + saidas[{ug, fon}] / 10) / 100 * 100;
    };
    const QString concedido = QStringLiteral("3511202000000");
    const QString recebido = QStringLiteral("4511202000000");
    for (const auto &e : ref::entities()) {
        if (e.tipo != 2)
            continue;
        // The need on free resources is spread over twelve equal months without cents: 1300000 /
        // 12 is 108333, so each month transfers 108300.
        const Cents mensal = falta(e.code, livre) / 12 / 100 * 100;
        if (mensal <= 0)
            continue;
        // Done only when a transfer follows, so the two accounts are not added for nothing.
        contaComNiveis(concedido, u("REPASSE CONCEDIDO"), nullptr);
        contaComNiveis(recebido, u("REPASSE RECEBIDO"), nullptr);
        for (int m = 1; m <= 12; ++m) {
            const QDate dia(year_, m, 5);
            const QString historico = u("REPASSE DO DUODÉCIMO À CÂMARA MUNICIPAL");
            // Two mirrored entries of the same amount: the money leaves the bank account of entity
            // 1 and enters that of the receiving entity on the same day.
            newEvent(dia, 1, QStringLiteral("5.T.010"), historico).pair(concedido, banco, mensal, res(livre));
            newEvent(dia, e.code, QStringLiteral("5.T.020"), historico).pair(banco, recebido, mensal, res(livre));
        }
    }
    for (const auto &[chave, s] : saldo) {
        // Only sources of entity 1 are topped up, and the free source is skipped because it is the
        // one that pays.
        if (chave.first != 1 || chave.second == livre)
            continue;
        const Cents v = falta(chave.first, chave.second);
        if (v <= 0)
            continue;
        Event &ev = newEvent(QDate(year_, 12, 20), chave.first, QStringLiteral("5.T.030"),
                             u("APORTE DE RECURSOS LIVRES À FONTE ") + chave.second);
        // Both rows are on the same bank account, one adding to the needy source and the other
        // taking from 0001. The account's total does not change, only its division by source.
        ev.rows.push_back({banco, v, 0, res(chave.second)});
        ev.rows.push_back({banco, 0, v, res(livre)});
    }
}

// Books one receipt, deduction or cancellation from revenue(). The three pairs take the same
// amount, so a negative one reverses all of them together. The account number must be known to
// bankAccount_, as at() throws for any other.
void YearBuilder::receiptEvent(const QDate &when, int empresa, const QString &account, int conta, Cents v, const Res &rs, int id)
{
    Event &ev = newEvent(when, empresa, QStringLiteral("1.R.010"), u("ARRECADAÇÃO DE RECEITA ORÇAMENTÁRIA"));
    ev.ndoc = QString::number(id);
    ev.pair(bankAccount_.at(conta), account, v, rs);
    ev.pair(QStringLiteral("6211101000000"), QStringLiteral("6212101000000"), v, rs);
    ev.pair(QStringLiteral("7211101000000"), QStringLiteral("8211101000000"), v, rs);
}

} // namespace qorva::datagen::detail
