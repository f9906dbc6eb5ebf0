// The budget and its execution: allotments, commitments, liquidations and
// payments, remaining payables, credit decrees, extra-budgetary movement and
// revenue.

#include "ConstrutorAno.h"

namespace qorva::datagen::detail {

// Writes biddings, agreements and contracts and keeps their keys in licitacoes_, especie_ and
// contratos_, from which montaEmpenhos draws. It needs empresas_ filled and has to run before
// despesa.
void ConstrutorAno::licitacao()
{
    // Each stage derives its generator with a number of its own (3 here, 4 to 9, 11 and 31 further
    // down), so a draw added in one stage does not shift the values of the others.
    Sorteador r = sorteador_.deriva(3);
    // One bidding per 40 commitments and at least two: 400 commitments give 10, while 50 would
    // give 1 and are raised to 2.
    const int nLic = std::max(2, conf_.empenhos / 40);
    // Repeated values weigh the draw, 8 having three places in nine. The 0 means no kind: it is
    // stored as NULL, and montaEmpenhos words such a bidding as a waiver.
    static const int especies[] = {8, 8, 8, 2, 4, 21, 22, 16, 0};
    for (int i = 1; i <= nLic; ++i) {
        // Every seventh bidding goes to entity 2: numbers 7, 14, 21 and so on.
        const int empresa = i % 7 == 0 ? 2 : 1;
        insere("CADLIC", "NUMLIC, NUMPRO, ANO, REGISTROPRECO, OBJETO, EMPRESA",
            {comoInteiro(i), comoTexto(preenche(i, 3) + QLatin1Char('/') + QString::number(ano_)), comoInteiro(ano_),
             comoTexto(r.chance(30) ? QStringLiteral("S") : QStringLiteral("N")),
             comoTexto(u("AQUISIÇÃO DE BENS E CONTRATAÇÃO DE SERVIÇOS PARA A ADMINISTRAÇÃO MUNICIPAL")), comoInteiro(empresa)});
        // The bound is the length of especies and has to change with it.
        const int especie = especies[r.abaixoDe(9)];
        insere("CADLICITACAO", "NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA",
            {comoInteiro(separado(1000) + i), comoInteiro(i), especie ? comoInteiro(especie) : kNulo, comoInteiro(empresa)});
        // Commitments and contracts carry this key, NLICITACAO, and not the plain i that numbers
        // CADLIC.
        licitacoes_.push_back(separado(1000) + i);
        especie_[separado(1000) + i] = especie;
    }
    // Agreements 1 and 2 are the two numbers montaEmpenhos writes in CONVENIO for source 1011, so
    // both rows have to exist.
    insere("CADCONV", "CONVENIO, NOME, LEGISLACAONUM, EMPRESA",
        {comoInteiro(1), comoTexto(u("CONVÊNIO MINISTÉRIO DA EDUCAÇÃO - CONSTRUÇÃO DE CRECHE")), comoTexto(QStringLiteral("02")), comoInteiro(1)});
    insere("CADCONV", "CONVENIO, NOME, LEGISLACAONUM, EMPRESA",
        {comoInteiro(2), comoTexto(u("CONVÊNIO MINISTÉRIO DAS CIDADES - PAVIMENTAÇÃO")), comoTexto(QStringLiteral("03")), comoInteiro(1)});
    // At least two contracts, so that montaEmpenhos finds contratos_ filled when it draws from it;
    // 600 commitments give 10.
    const int nContratos = std::max(2, conf_.empenhos / 60);
    for (int i = 1; i <= nContratos; ++i) {
        Contrato c;
        c.codigo = preenche(i, 4) + QLatin1Char('/') + QString::number(ano_);
        // Creditor and bidding are kept with the contract, because a commitment made under it
        // copies both.
        c.codif = empresas_[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(empresas_.size())))];
        c.numlic = licitacoes_[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(licitacoes_.size())))];
        c.empresa = 1;
        insere("CONTRATOS", "CODIGO, CONTRATONUM, ANO, INSTRUMENTO, CODIF, DATA, VALOR, OBJETO, EMPRESA",
            {comoTexto(c.codigo), comoTexto(QString::number(i) + QLatin1Char('/') + QString::number(ano_)),
             comoTexto(QString::number(ano_)), comoTexto(r.chance(85) ? QStringLiteral("C") : QStringLiteral("A")), comoInteiro(c.codif),
             comoData(dataSorteada(r, ano_, 1)), comoDinheiro(r.entre(1000000, 50000000)),
             comoTexto(u("PRESTAÇÃO DE SERVIÇOS CONTÍNUOS")), comoInteiro(c.empresa)});
        contratos_.push_back(c);
    }
}

// Budget lines, allotment changes, commitments, liquidations, invoices
// and payments, with their journal events.
void ConstrutorAno::despesa()
{
    // The order of these three calls is fixed. The lines come first, the commitments then set
    // empenhado and dotac, and the decrees add to altdo. DESDIS is written only afterwards, when
    // DOTAC and ALTDO have their final values.
    montaFichas();
    montaEmpenhos();
    montaAlteracoesDotacao();
    for (const Ficha &f : fichas_) {
        const auto &el = elementoDe(f.elemento);
        const FonteVinculo rs = fonteVinculo(f.fon);
        insere("DESDIS",
            "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
            "MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, BALCO",
            {comoInteiro(f.ficha), comoInteiro(f.empresa), comoInteiro(f.poder), comoTexto(f.orgao), comoTexto(f.unidade),
             comoTexto(codlo(f.poder, f.orgao, f.unidade)), comoTexto(f.funcao), comoTexto(f.subfuncao), comoTexto(f.programa),
             comoTexto(f.projativ), comoTexto(f.elemento.mid(0, 1)), comoTexto(f.elemento.mid(2, 1)), comoTexto(f.elemento.mid(4, 2)),
             comoTexto(f.elemento.mid(7, 2)), comoTexto(f.fon), comoTexto(rs.vingrupo), comoTexto(rs.vincodigo),
             comoTexto(QStringLiteral("0000")), comoDinheiro(f.dotac), comoDinheiro(f.altdo), comoTexto(QStringLiteral("N")), comoTexto(f.credito),
             comoTexto(QString::fromLatin1(el.contaContabil))});
        // Each line gets an opening entry; that of the special credit is of zero, since its
        // allotment comes by decree.
        Evento &ev = novoEvento(inicioAno(), f.empresa, QStringLiteral("1.D.001"), u("REGISTRO DA DOTAÇÃO INICIAL"));
        ev.par(QStringLiteral("5221101000000"), QStringLiteral("6221101000000"), f.dotac);
    }
    // Comes after the loop so that the lines exist in DESDIS before DESPES refers to them.
    gravaEmpenhos();
}

// Makes one line for each combination of action, element and resource, numbered in that order.
// Nothing is written here; despesa stores the lines once their amounts are known.
void ConstrutorAno::montaFichas()
{
    int ficha = 0;
    // Actions counted per entity, so that a limit cuts each entity's list and does not leave the
    // later entities without lines.
    std::map<int, int> acoesVistas;
    for (const auto &a : ref::acoes()) {
        // A limit of 0 means no limit, and the counter then stands still. With a limit of 3, an
        // entity's fourth action and those after it are passed over.
        if (conf_.limiteAcoes && ++acoesVistas[a.entidade] > conf_.limiteAcoes)
            continue;
        int elementos = 0;
        for (const char *el : a.elementos) {
            if (conf_.limiteElementos && ++elementos > conf_.limiteElementos)
                break;
            // Declared inside the element loop, so the limit of resources starts anew for each
            // element.
            int recursos = 0;
            for (const char *fon : a.recursos) {
                if (conf_.limiteRecursos && ++recursos > conf_.limiteRecursos)
                    break;
                Ficha f;
                // Numbers run from 1 without gaps, because the counter moves only for lines that
                // are kept.
                f.ficha = ++ficha;
                f.empresa = a.entidade;
                f.poder = a.poder;
                f.orgao = u(a.orgao);
                f.unidade = u(a.unidade);
                f.funcao = u(a.funcao);
                f.subfuncao = u(a.subfuncao);
                f.programa = u(a.programa);
                f.projativ = u(a.projativ);
                f.elemento = u(el);
                f.fon = u(fon);
                fichas_.push_back(f);
            }
        }
    }
    // A special credit opened during the year, on a line of its own.
    if (tamanho_ != Tamanho::Pequeno) {
        // Copies the first line to inherit its entity, organ, function and source; it therefore
        // needs at least one line made above.
        Ficha f = fichas_.front();
        f.ficha = ++ficha;
        f.elemento = QStringLiteral("4.4.90.52");
        // This code is what later methods look for: montaEmpenhos sets the line's allotment to
        // zero, and montaAlteracoesDotacao gives it a decree.
        f.credito = QStringLiteral("ES");
        fichas_.push_back(f);
    }
}

// Chooses the text by the element's two digits at position 7. Some branches draw from r, the
// generator montaEmpenhos goes on using, so a draw added or moved here changes the commitments
// that follow.
QString ConstrutorAno::descreve(Sorteador &r, const Ficha &f, const Empenho &c)
{
    const QString el = f.elemento.mid(7, 2);
    // Taken from the commitment's date, which must be final by now: one moved to the year before
    // names a month of that year.
    const QString mes = c.data.toString(QStringLiteral("MM/yyyy"));
    if (el == QLatin1String("11") || el == QLatin1String("01") || el == QLatin1String("03"))
        return u("FOLHA DE PAGAMENTO DOS SERVIDORES REFERENTE À COMPETÊNCIA ") + mes;
    if (el == QLatin1String("13"))
        return u("OBRIGAÇÕES PATRONAIS REFERENTES À COMPETÊNCIA ") + mes;
    if (el == QLatin1String("14"))
        return u("DIÁRIAS PARA VIAGEM A PORTO ALEGRE - REUNIÃO NA FAMURS");
    if (el == QLatin1String("21") || el == QLatin1String("71"))
        return u("PARCELA DO FINANCIAMENTO JUNTO AO BANRISUL - ") + mes;
    if (el == QLatin1String("48"))
        return u("AUXÍLIO FINANCEIRO A FAMÍLIA EM SITUAÇÃO DE VULNERABILIDADE");
    if (el == QLatin1String("51"))
        return u("EXECUÇÃO DE OBRA: ") + u(r.chance(50) ? "PAVIMENTAÇÃO ASFÁLTICA DA RUA SÃO JOSÉ" : "CONSTRUÇÃO DE ESCOLA DE EDUCAÇÃO INFANTIL");
    if (el == QLatin1String("52"))
        return u("AQUISIÇÃO DE ") + u(r.chance(50) ? "COMPUTADORES E IMPRESSORAS" : "MOBILIÁRIO ESCOLAR");
    // Both lists have six texts, the bound of the draws that index them; a text added to one needs
    // its bound raised.
    static const char *consumo[] = {"COMBUSTÍVEL PARA A FROTA MUNICIPAL", "GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
                                    "MEDICAMENTOS PARA A FARMÁCIA BÁSICA", "MATERIAL DE EXPEDIENTE",
                                    "MATERIAL DE LIMPEZA E HIGIENE", "PEÇAS PARA MANUTENÇÃO DE VEÍCULOS"};
    static const char *servicos[] = {"SERVIÇOS DE TRANSPORTE ESCOLAR", "MANUTENÇÃO DE ESTRADAS VICINAIS",
                                     "FORNECIMENTO DE ENERGIA ELÉTRICA", "SERVIÇOS DE TELEFONIA FIXA E MÓVEL",
                                     "COLETA E DESTINAÇÃO DE RESÍDUOS SÓLIDOS", "CONSULTORIA CONTÁBIL E JURÍDICA"};
    // The draw for the text comes before the one for the line break. Readers of PRODU must
    // therefore expect carriage returns, line feeds and tabs inside it.
    if (el == QLatin1String("30")) {
        const QString s = u("AQUISIÇÃO DE ") + u(consumo[r.abaixoDe(6)]);
        // Descriptions typed with a line break inside, as users do.
        return r.chance(3) ? s + QStringLiteral("\r\nCONFORME SOLICITAÇÃO\tANEXA") : s;
    }
    if (el == QLatin1String("36"))
        return u("SERVIÇOS PRESTADOS POR PESSOA FÍSICA - ") + u(r.chance(50) ? "MÉDICO PLANTONISTA" : "OFICINEIRO DE CULTURA");
    // Elements not tested above end here, 39 among them. The rare ending puts a comma and double
    // quotes inside the text, which matters to whatever writes it to a delimited file.
    return u("CONTRATAÇÃO DE ") + u(servicos[r.abaixoDe(6)]) + (r.chance(2) ? QStringLiteral(" - R$ 1.500,00 \"MENSAL\"") : QString());
}

// Draws the commitments in memory, sorts them by date, numbers them, plans their execution and at
// last sizes each line's allotment from what was committed on it. It needs the lines, creditors,
// biddings and contracts ready, and gravaEmpenhos stores the result.
void ConstrutorAno::montaEmpenhos()
{
    Sorteador r = sorteador_.deriva(4);
    // Lines that may receive commitments, and a weight per line.
    std::vector<std::size_t> utilizaveis;
    for (std::size_t i = 0; i < fichas_.size(); ++i)
        if (fichas_[i].elemento != QLatin1String("9.9.99.99"))
            utilizaveis.push_back(i);
    std::vector<Empenho> lista;
    lista.reserve(static_cast<std::size_t>(conf_.empenhos));
    for (int i = 0; i < conf_.empenhos; ++i) {
        Empenho c;
        // Holds the position in fichas_ and not the FICHA number. planejaExecucao and
        // gravaEmpenhos index with it, so fichas_ must not be reordered once this has run.
        c.ficha = utilizaveis[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(utilizaveis.size())))];
        const Ficha &f = fichas_[c.ficha];
        const auto &el = elementoDe(f.elemento);
        c.empresa = f.empresa;
        const QString elem = f.elemento.mid(7, 2);
        // Decides date, type, creditor and payable account together. Element 13 is handled as
        // payroll here although descreve gives it a text of its own.
        const bool folhaPagamento = elem == QLatin1String("11") || elem == QLatin1String("13") || elem == QLatin1String("01") ||
                             elem == QLatin1String("03");
        const int mes = static_cast<int>(r.entre(1, 12));
        // Payroll falls on the 25th, a day that every month has; the others get a drawn day of the
        // drawn month.
        c.data = folhaPagamento ? QDate(ano_, mes, std::min(25, QDate(ano_, mes, 1).daysInMonth()))
                         : dataSorteada(r, ano_, mes);
        // Amounts are in centavos. The floor of 100, one real, keeps a large divisor from bringing
        // a commitment to zero: 50000 divided by 1000 would leave 50.
        c.montante = std::max<Centavos>(100, r.centavosAssimetricos(el.minimo, el.maximo) / conf_.divisorValores);
        // The element needs at least one entry in desdobramentos, as the draw indexes the list
        // directly.
        const auto &unf = el.desdobramentos[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(el.desdobramentos.size())))];
        c.desdobro = u(unf.codigo);
        if (f.elemento == QLatin1String("3.3.90.30") && c.desdobro == QLatin1String("07") && r.chance(50))
            c.subdesdobro = QStringLiteral("01.00.00");
        // The type steers planejaExecucao: G is liquidated in two to four parts, while E and O go
        // in one, E on the very day of the commitment.
        c.tipo = folhaPagamento ? QLatin1Char('E') : (r.chance(15) ? QLatin1Char('G') : QLatin1Char('O'));
        if (folhaPagamento) {
            c.codif = 6; // payroll
            c.licit = u("NÃO SE APLICA");
            // Begins with 2, so gravaEmpenhos uses it as the payable account in the entries of
            // liquidation and payment.
            c.balcoCredito = QStringLiteral("2111101000000");
        } else {
            // The draw is made only for elements 39, 51 and 30, because && stops at the first
            // false part.
            const bool contratado = (elem == QLatin1String("39") || elem == QLatin1String("51") || elem == QLatin1String("30")) &&
                                    r.chance(30);
            if (contratado) {
                const Contrato &k = contratos_[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(contratos_.size())))];
                // Contract, creditor and bidding come from the same record; a creditor drawn apart
                // would contradict the contract.
                c.contrato = k.codigo;
                c.codif = k.codif;
                c.numlic = k.numlic;
            } else {
                // Elements 36, 14 and 48 are owed to persons, the others to companies.
                c.codif = elem == QLatin1String("36") || elem == QLatin1String("14") || elem == QLatin1String("48")
                              ? pessoas_[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(pessoas_.size())))]
                              : empresas_[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(empresas_.size())))];
                // 1760000 centavos are R$ 17.600,00. Only above that amount may a commitment
                // without contract get a bidding; at exactly that amount it gets none.
                if (c.montante > 1760000 && r.chance(70))
                    c.numlic = licitacoes_[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(licitacoes_.size())))];
            }
            // Zero in numlic means no bidding. With one, kind 0 reads as a waiver and any other
            // kind as an auction; without one, the amount decides between waiver and
            // unenforceability.
            if (c.numlic)
                c.licit = especie_[c.numlic] ? u("PREGÃO ELETRÔNICO") : u("DISPENSA (ART. 24)");
            else
                c.licit = c.montante <= 1760000 ? u("DISPENSA (ART. 24)") : u("INEXIGIBILIDADE");
            // About half of the rows state the account. The others leave the column empty and
            // gravaEmpenhos falls back on the same account, so the journal does not differ between
            // them.
            if (r.chance(50))
                c.balcoCredito = QStringLiteral("2131101000000");
        }
        if (f.fon == QLatin1String("1011"))
            c.convenio = f.elemento.startsWith(QLatin1String("4.4.90.51")) && f.orgao == QLatin1String("05") ? 1 : 2;
        // Replaces the default 0000 for a few commitments of source 0001; gravaEmpenhos passes it
        // to fonteVinculo so that the entries show it too.
        if (f.fon == QLatin1String("0001") && r.chance(1))
            c.fonro = QStringLiteral("2001");
        // Remaining payables carried over from the year before.
        if (r.chance(2)) {
            // A value other than 0 marks the commitment as carried over. The date moves to June or
            // later of the year before, and this has to come before descreve reads it.
            c.anoResto = ano_ - 1;
            c.data = dataSorteada(r, ano_ - 1, static_cast<int>(r.entre(6, 12)));
        }
        // About one commitment in a hundred has no description, and its liquidations then have
        // none either.
        c.produ = r.chance(1) ? QString() : descreve(r, f, c);
        lista.push_back(std::move(c));
    }
    // A stable sort keeps commitments of the same day in the order they were drawn, so the numbers
    // below come out the same on each run. Those of the year before come first.
    std::stable_sort(lista.begin(), lista.end(), [](const Empenho &a, const Empenho &b) { return a.data < b.data; });
    // One counter per entity in each map. A missing key starts at 0, so the first number is 1.
    std::map<int, int> nempg;
    std::map<int, int> restoNempg;
    std::map<int, int> numliq;
    std::map<int, int> ordpg;
    int pkemp = 0;
    for (Empenho &c : lista) {
        c.pkemp = ++pkemp;
        // Carried-over commitments take numbers from a range above separado(5000), apart from
        // those of the year, which start at 1.
        c.nempg = c.anoResto ? separado(5000) + ++restoNempg[c.empresa] : ++nempg[c.empresa];
        // Carried-over amounts count too, so they enlarge the allotment computed at the end.
        fichas_[c.ficha].empenhado += c.montante;
        // Called in date order because the shared counters number liquidations and payment orders
        // as the commitments pass by.
        planejaExecucao(r, c, numliq, ordpg);
        if (!c.anoResto && r.chance(2)) {
            // A tenth of the commitment and at least one real: 250000 gives 25000. Only
            // commitments of the year are reinforced.
            c.reforco = std::max<Centavos>(100, c.montante / 10);
            c.pkempReforco = 0; // numbered below
        }
    }
    // Later movements get the numbers after the commitments themselves.
    for (Empenho &c : lista) {
        // With 500 commitments, the first movement found gets PKEMP 501. On a commitment that has
        // both, the annulment is numbered before the reinforcement.
        if (c.anulacao)
            c.pkempAnulacao = ++pkemp;
        if (c.reforco)
            c.pkempReforco = ++pkemp;
    }
    empenhos_ = std::move(lista);
    // Appropriations cover what was committed, with a margin.
    Sorteador d = sorteador_.deriva(5);
    for (Ficha &f : fichas_) {
        // A line without commitments still gets an allotment, from a drawn base between R$
        // 1.000,00 and R$ 50.000,00.
        const Centavos base = f.empenhado ? f.empenhado : d.entre(100000, 5000000);
        // Adds 5 to 40 percent, cuts to hundreds of reais and adds one hundred, so the result
        // stays above what was committed. A base of 1234567 with 10 percent makes 1358023, is cut
        // to 1350000 and ends at 1360000.
        f.dotac = (base + base * d.entre(5, 40) / 100) / 10000 * 10000 + 10000;
        // Opens at zero; montaAlteracoesDotacao later covers the line's commitments through altdo.
        if (f.credito == QLatin1String("ES"))
            f.dotac = 0;
    }
}

// Liquidations, annulments and payments of one commitment.
void ConstrutorAno::planejaExecucao(Sorteador &r, Empenho &c, std::map<int, int> &numliq, std::map<int, int> &ordpg)
{
    const QDate ultimo = fimAno();
    // A carried-over commitment is dated in the year before, so its execution counts from a day
    // among the first 120 of this year.
    const QDate origem = c.anoResto ? inicioAno().addDays(r.abaixoDe(120)) : c.data;
    // What is still to be liquidated. Annulments and each part are taken off it, and the parts
    // stop when it reaches zero.
    Centavos emAberto = c.montante;
    if (!c.anoResto && r.chance(6)) {
        // Kept as a negative amount, so it can be stored and added as it is: 100000 with 20
        // percent gives -20000 and leaves 80000 open.
        c.anulacao = -std::max<Centavos>(1, c.montante * r.entre(5, 40) / 100);
        // Held within the year, as a commitment of late December would otherwise be annulled in
        // the next one.
        c.dataAnulacao = std::min(ultimo, c.data.addDays(r.entre(1, 60)));
        emAberto += c.anulacao;
    }
    // The demo's payroll of the year is liquidated whole, as a real one is.
    const bool folhaDemo = tamanho_ == Tamanho::Demonstracao && c.tipo == QLatin1Char('E') && !c.anoResto;
    // The chance is drawn before folhaDemo is looked at, so the demo's payroll uses up a draw like
    // any other commitment. A return here leaves the commitment unliquidated.
    if (!r.chance(c.anoResto ? 70 : 92) && !folhaDemo)
        return;
    const int nPartes = c.tipo == QLatin1Char('G') ? static_cast<int>(r.entre(2, 4)) : 1;
    QDate quando = origem;
    for (int p = 0; p < nPartes && emAberto > 0; ++p) {
        // Dates add up from part to part. Once one passes the end of the year the loop ends, and
        // the rest of the commitment stays open.
        quando = quando.addDays(c.tipo == QLatin1Char('E') ? 0 : r.entre(0, p == 0 ? 30 : 45));
        if (quando > ultimo)
            break;
        Liquidacao l;
        l.numsub = p + 1;
        l.numliq = ++numliq[c.empresa];
        l.data = quando;
        const bool ultimaParte = p == nPartes - 1;
        // Earlier parts take an equal share of what is left: 90000 in three parts gives 30000,
        // then 60000 / 2. The last part takes the rest or, less often, 50 to 99 percent of it.
        l.montante = ultimaParte ? (r.chance(85) ? emAberto : std::max<Centavos>(1, emAberto * r.entre(50, 99) / 100))
                            : std::max<Centavos>(1, emAberto / (nPartes - p));
        // Overrides the amount only after the draws above, which keeps the sequence of the
        // generator.
        if (folhaDemo)
            l.montante = emAberto;
        emAberto -= l.montante;
        // The annulled share, 10 to 50 percent, lowers what can be paid but does not go back to
        // emAberto, so a later part does not pick it up.
        if (r.chance(2))
            l.anulado = std::max<Centavos>(1, l.montante * r.entre(10, 50) / 100);
        // The description is cut to 300 characters after the prefix is added, and stays empty
        // where the commitment has none.
        l.produ = c.produ.isEmpty() ? QString() : u("LIQUIDAÇÃO: ") + c.produ.left(300);
        const QString elem = fichas_[c.ficha].elemento.mid(7, 2);
        // Only goods, services and works (30, 39, 51 and 52) can have an invoice; gravaEmpenhos
        // writes the NOTA row from this mark.
        l.notaFiscal = (elem == QLatin1String("30") || elem == QLatin1String("39") || elem == QLatin1String("51") ||
                     elem == QLatin1String("52")) && r.chance(90);
        const Centavos aPagar = l.montante - l.anulado;
        const QDate diaPagamento = l.data.addDays(c.tipo == QLatin1Char('E') ? r.entre(0, 5) : r.entre(0, 25));
        // A payment that would fall after the year's end is not made, which leaves a liquidated
        // balance unpaid at the close.
        if (aPagar > 0 && diaPagamento <= ultimo && r.chance(90)) {
            Pagamento pagamento;
            pagamento.ordpgseq = ++ordpg[c.empresa];
            pagamento.data = diaPagamento;
            const QString fon = fichas_[c.ficha].fon;
            if (r.chance(10) && aPagar > 1) {
                // Splits between the account of the line's source and that of source 0001. The
                // remainder goes to the second: 1001 becomes 500 and 501. The test above for more
                // than 1 keeps the first half from being zero.
                const Centavos primeira = aPagar / 2;
                pagamento.parcelas.push_back({bancoDe(c.empresa, fon), primeira});
                pagamento.parcelas.push_back({bancoDe(c.empresa, QStringLiteral("0001")), aPagar - primeira});
            } else {
                pagamento.parcelas.push_back({bancoDe(c.empresa, fon), aPagar});
            }
            l.pagamentos.push_back(pagamento);
            // Now and then a payment is returned by the bank and annulled.
            if (r.chance(1) && diaPagamento.addDays(3) <= ultimo) {
                // A return is a second payment under the same order number, three days later and
                // negative. It takes back the first parcel only, so a payment split in two keeps
                // its second one.
                Pagamento back;
                back.ordpgseq = pagamento.ordpgseq;
                back.data = diaPagamento.addDays(3);
                back.parcelas.push_back({pagamento.parcelas.front().first, -pagamento.parcelas.front().second});
                l.pagamentos.push_back(back);
            }
        }
        c.liquidacoes.push_back(std::move(l));
    }
}

// Draws the decrees, writes them with their changes per line and adds each change to altdo. It
// runs after montaEmpenhos, whose totals the special credit needs, and before despesa stores
// ALTDO.
void ConstrutorAno::montaAlteracoesDotacao()
{
    Sorteador r = sorteador_.deriva(6);
    int codigo = 0;
    // AN has two places of the five, so it comes up more often than the other origins.
    static const char *origens[] = {"SP", "EX", "AN", "AN", "OC"};
    for (int d = 1; d <= conf_.decretos; ++d) {
        const QDate quando = dataSorteada(r, ano_, static_cast<int>(r.entre(2, 11)));
        const QString origem = u(origens[r.abaixoDe(5)]);
        const int decreto = d;
        // The second decree lacks its law's date, a finding of the decree
        // file; the demo's decrees are complete, and so are those the
        // factor adds to a size of a single decree.
        db::Valor dtlei = kNulo;
        // Decree 2 uses no draw for its law's date, not even in the demo, whose fixed seven days
        // leave the sequence as it is with a blank date.
        if (d != 2 || confTamanho(tamanho_).decretos < 2)
            dtlei = comoData(quando.addDays(-r.entre(1, 20)));
        else if (tamanho_ == Tamanho::Demonstracao)
            dtlei = comoData(quando.addDays(-7));
        insere("CADDECRETO", "DECRETO, LEI, DTLEI, DTLAN, ORIGEM",
            {comoInteiro(decreto), comoTexto(QString::number(separado(3400) + d) + QLatin1Char('/') + QString::number(ano_)), dtlei,
             comoData(quando), comoTexto(origem)});
        const std::size_t fichaDestino = static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(fichas_.size())));
        std::size_t fichaOrigem = static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(fichas_.size())));
        if (fichas_[fichaOrigem].empresa != fichas_[fichaDestino].empresa || fichaOrigem == fichaDestino)
            fichaOrigem = fichaDestino == 0 ? 1 % fichas_.size() : 0;
        // Cut to whole reais: 1234567 becomes 1234500.
        const Centavos valor = r.entre(500000, 20000000) / 100 * 100;
        // Translates the origin to the code of DESALD: SP 2, EX 3, OC 4 and AN 1.
        const int ie = origem == QLatin1String("SP") ? 2 : origem == QLatin1String("EX") ? 3 : origem == QLatin1String("OC") ? 4 : 1;
        // Writes one change, adds it to the line and enters it in the journal. Row and altdo must
        // go together, or the line's ALTDO would no longer match the sum of its rows in DESALD. A
        // reduction comes as a negative v.
        auto altera = [&](std::size_t idx, int tipoAlteracao, Centavos v, const db::Valor &tipoAnula) {
            insere("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, TIPOANULA, VALOR",
                {comoInteiro(++codigo), comoInteiro(decreto), comoInteiro(fichas_[idx].ficha), comoData(quando), comoInteiro(tipoAlteracao), tipoAnula, comoDinheiro(v)});
            fichas_[idx].altdo += v;
            Evento &ev = novoEvento(quando, fichas_[idx].empresa, QStringLiteral("1.D.010"),
                                 u("ALTERAÇÃO ORÇAMENTÁRIA - DECRETO ") + QString::number(decreto));
            ev.par(QStringLiteral("5221301000000"), QStringLiteral("6221101000000"), v);
        };
        altera(fichaDestino, ie, valor, kNulo);
        // An annulment of an unknown kind (4) leaves the reduction without
        // the origin of its resource, a finding of the decree file; the
        // demo's reductions are annulments of allotments (1).
        if (ie == 1 && fichaOrigem != fichaDestino)
            altera(fichaOrigem, 1, -valor, comoTexto(tamanho_ == Tamanho::Demonstracao ? QStringLiteral("1") : QStringLiteral("4")));
        if (d % 3 == 0 && fichaOrigem != fichaDestino) { // a transfer between lines
            // Every third decree also moves a quarter of its amount, as two changes that cancel
            // out, so the total of the allotments does not move.
            const Centavos t = valor / 4;
            altera(fichaDestino, 9, t, kNulo);
            altera(fichaOrigem, 9, -t, kNulo);
        }
    }
    // The special credit line gets its money from a decree of its own.
    for (std::size_t i = 0; i < fichas_.size(); ++i) {
        if (fichas_[i].credito != QLatin1String("ES"))
            continue;
        const QDate quando(ano_, 3, 15);
        // One past the last drawn decree, so the numbers do not meet.
        const int decreto = conf_.decretos + 1;
        insere("CADDECRETO", "DECRETO, LEI, DTLEI, DTLAN, ORIGEM",
            {comoInteiro(decreto), comoTexto(QString::number(separado(3500)) + QLatin1Char('/') + QString::number(ano_)),
             comoData(quando.addDays(-5)), comoData(quando),
             comoTexto(QStringLiteral("SP"))});
        // What was committed on the line plus R$ 10.000,00. As the allotment is zero, this change
        // alone has to cover the commitments.
        const Centavos v = fichas_[i].empenhado + 1000000;
        insere("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, TIPOANULA, VALOR",
            {comoInteiro(++codigo), comoInteiro(decreto), comoInteiro(fichas_[i].ficha), comoData(quando), comoInteiro(2), kNulo, comoDinheiro(v)});
        // Added in memory as well, since despesa takes ALTDO from here and not from DESALD.
        fichas_[i].altdo += v;
    }
}

// Stores what montaEmpenhos and planejaExecucao decided: each commitment, its annulment and
// reinforcement, then its liquidations, invoices and payments, with the entries beside them. The
// generator here serves only details such as invoice numbers and series.
void ConstrutorAno::gravaEmpenhos()
{
    // Invoices and payment parcels are numbered across all entities, unlike commitments and
    // liquidations.
    int nota = 0;
    int rateio = 0;
    Sorteador r = sorteador_.deriva(7);
    for (const Empenho &c : empenhos_) {
        const Ficha &f = fichas_[c.ficha];
        const auto &el = elementoDe(f.elemento);
        const FonteVinculo linha = fonteVinculo(f.fon);
        const QString catec = f.elemento + QLatin1Char('.') + c.desdobro;
        // A carried-over commitment is known in the journal by its own year, so its later
        // liquidations and payments point back to it.
        const QString ano = QString::number(c.anoResto ? c.anoResto : ano_);
        // Writes the commitment, its annulment and its reinforcement alike. All three share NEMPG,
        // line and classification; PKEMP, date, amount and text tell them apart.
        auto despes = [&](int pkemp, const QDate &data, Centavos montante, const QString &reforco, const QString &produ) {
            // The three _ANT columns repeat the classification under which a carried-over
            // commitment was made. For commitments of the year they are NULL.
            insere("DESPES",
                "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, ANO_RESTO, CODLO_ANT, CFPRO_ANT, "
                "CATEC_ANT, CATEC, DESDOBRO, SUBDESDOBRO, VINGRUPO, VINCODIGO, FRC, FONRO, PRODU, NUMLIC, LICIT, "
                "CONVENIO, CONTRATO, CPECULIAR, BALCO_CREDITO",
                {comoInteiro(pkemp), comoInteiro(c.nempg), comoInteiro(c.empresa), comoInteiro(f.ficha), comoInteiro(c.codif), comoData(data), comoDinheiro(montante),
                 comoTexto(QString(c.tipo)), comoTexto(reforco), c.anoResto ? comoTexto(ano) : anoRestoEmBranco(c),
                 c.anoResto ? comoTexto(codlo(f.poder, f.orgao, f.unidade)) : kNulo,
                 c.anoResto ? comoTexto(f.funcao + QLatin1Char('.') + f.subfuncao + QLatin1Char('.') + f.programa +
                                    QLatin1Char('.') + f.projativ)
                             : kNulo,
                 c.anoResto ? comoTexto(catec) : kNulo, comoTexto(catec), comoTexto(c.desdobro), comoTextoOuNulo(c.subdesdobro),
                 comoTexto(linha.vingrupo), comoTexto(linha.vincodigo), comoTexto(f.fon), comoTextoOuNulo(c.fonro), comoTextoOuNulo(produ),
                 c.numlic ? comoInteiro(c.numlic) : kNulo, comoTexto(c.licit), c.convenio ? comoInteiro(c.convenio) : kNulo,
                 comoTextoOuNulo(c.contrato), r.chance(95) ? comoTexto(QStringLiteral("000")) : kNulo, comoTextoOuNulo(c.balcoCredito)});
        };
        despes(c.pkemp, c.data, c.montante, QStringLiteral("N"), c.produ);
        // Without a value of its own the commitment uses 0000, the same FONRO its budget line is
        // stored with.
        const FonteVinculo rs = fonteVinculo(f.fon, c.fonro.isEmpty() ? QStringLiteral("0000") : c.fonro);
        // An empty account falls back on 2131101000000. Liquidation and payment both use aPagar,
        // so the payable opened by one is closed by the other.
        const QString aPagar = c.balcoCredito.startsWith(QLatin1Char('2')) ? c.balcoCredito : QStringLiteral("2131101000000");
        // A carried-over commitment gets no commitment entry, as that belongs to the year before.
        if (!c.anoResto) {
            Evento &ev = novoEvento(c.data, c.empresa, QStringLiteral("2.R.001"), u("EMPENHO Nº ") + QString::number(c.nempg) +
                                                                               QStringLiteral(" - ") + c.produ.left(120));
            ev.anoDoc = ano;
            ev.ndoc = QString::number(c.nempg);
            ev.pkemp = c.pkemp;
            ev.par(QStringLiteral("6221101000000"), QStringLiteral("6221301000000"), c.montante, rs);
        }
        if (c.anulacao) {
            despes(c.pkempAnulacao, c.dataAnulacao, c.anulacao, QStringLiteral("N"), u("ANULAÇÃO PARCIAL DO EMPENHO"));
            Evento &ev = novoEvento(c.dataAnulacao, c.empresa, QStringLiteral("2.R.002"),
                                 u("ANULAÇÃO DO EMPENHO Nº ") + QString::number(c.nempg));
            ev.anoDoc = ano;
            ev.ndoc = QString::number(c.nempg);
            ev.pkemp = c.pkempAnulacao;
            // The same accounts as the commitment with a negative amount, so the annulment lowers
            // their turnover instead of adding an opposite entry.
            ev.par(QStringLiteral("6221101000000"), QStringLiteral("6221301000000"), c.anulacao, rs);
        }
        // Ten days after the commitment, or on the last day of the year when that would pass it.
        if (c.reforco)
            despes(c.pkempReforco, c.data.addDays(10) > fimAno() ? fimAno() : c.data.addDays(10), c.reforco,
                   QStringLiteral("S"), u("REFORÇO DO EMPENHO"));
        for (const Liquidacao &l : c.liquidacoes) {
            // DESSUB keeps the full and the annulled amount in separate columns, while the entries
            // below use the difference. The annulment's date stays NULL when nothing was annulled.
            insere("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, DATA_ANULACAO, VENCIMENTO, PRODU",
                {comoInteiro(c.pkemp), comoInteiro(l.numsub), comoInteiro(l.numliq), comoData(l.data), comoDinheiro(l.montante), comoDinheiro(l.anulado),
                 l.anulado ? comoData(std::min(fimAno(), l.data.addDays(2))) : kNulo, comoData(l.data.addDays(10)),
                 comoTextoOuNulo(l.produ)});
            // The invoice is dated up to three days before the liquidation and carries its full
            // amount, without taking off what was annulled.
            if (l.notaFiscal)
                insere("NOTA", "CODIGO, PKEMP, NUMSUB, NOTA, SERIE, DATA, VALOR",
                    {comoInteiro(++nota), comoInteiro(c.pkemp), comoInteiro(l.numsub), comoTexto(QString::number(r.entre(1, 99999))),
                     comoTexto(r.chance(70) ? QStringLiteral("1") : QStringLiteral("A")), comoData(l.data.addDays(-r.entre(0, 3))),
                     comoDinheiro(l.montante)});
            const Centavos liquido = l.montante - l.anulado;
            Evento &ev = novoEvento(l.data, c.empresa, QStringLiteral("3.R.004"), u("LIQUIDAÇÃO DO EMPENHO Nº ") +
                                                                               QString::number(c.nempg) + QStringLiteral(" - ") +
                                                                               l.produ.left(100));
            ev.anoDoc = ano;
            ev.ndoc = QString::number(l.numliq);
            ev.pkemp = c.pkemp;
            ev.par(QStringLiteral("6221301000000"), QStringLiteral("6221303000000"), liquido, rs);
            // Charges the element's own account against the payable, beside the budget control
            // pair above; both need the same net amount.
            ev.par(QString::fromLatin1(el.contaContabil), aPagar, liquido, rs);
            for (const Pagamento &p : l.pagamentos) {
                Centavos total = 0;
                for (const auto &[conta, v] : p.parcelas) {
                    // One row per account drawn on; the parcels share ORDPGSEQ and so stay one
                    // payment.
                    insere("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                        {comoInteiro(++rateio), comoInteiro(c.pkemp), comoInteiro(c.nempg), comoInteiro(l.numsub), comoInteiro(p.ordpgseq), comoData(p.data), comoDinheiro(v),
                         comoInteiro(conta), comoInteiro(c.empresa)});
                    total += v;
                }
                // A returned payment passes here as well: its total is negative and lowers the
                // same accounts.
                Evento &pe = novoEvento(p.data, c.empresa, QStringLiteral("3.R.040"), u("PAGAMENTO DO EMPENHO Nº ") +
                                                                                    QString::number(c.nempg));
                pe.anoDoc = ano;
                pe.ndoc = QString::number(p.ordpgseq);
                pe.pkemp = c.pkemp;
                pe.par(QStringLiteral("6221303000000"), QStringLiteral("6221304000000"), total, rs);
                // Uses at, which throws for an unknown account, so contaBancaria_ must hold each
                // account that bancoDe can give.
                pe.par(aPagar, contaBancaria_.at(p.parcelas.front().first), total, rs);
                pe.par(QStringLiteral("8211101000000"), QStringLiteral("7211101000000"), total, rs);
            }
        }
    }
}

// Rows keyed in by an older version of the suite carry a blank
// remaining-payable year instead of none.
db::Valor ConstrutorAno::anoRestoEmBranco(const Empenho &c) const
{
    // Numbers 29, 58, 87 and so on get an empty text, except in the small size. The caller asks
    // only for commitments of the year, so a real carried-over year is not lost.
    return tamanho_ != Tamanho::Pequeno && c.nempg % 29 == 0 ? comoTexto(QString()) : kNulo;
}

// Remaining payables of the year before kept on extra-budgetary lines:
// processed ones (3211) and unprocessed ones (3212), with the earlier
// year's classification, liquidated and paid during this year, and one
// more extra line of another kind whose commitments the PAD files leave
// out. Written last so that the data drawn before stays as it was.
void ConstrutorAno::restosNasLinhasExtra()
{
    // The draws below need lines and companies, and the small size goes without this part.
    if (tamanho_ == Tamanho::Pequeno || fichas_.empty() || empresas_.empty())
        return;
    Sorteador r = sorteador_.deriva(11);
    // Finds the highest numbers already used, so the rows below continue after them. Annulments
    // and reinforcements have keys of their own and have to be counted; a missing one is 0 and
    // does not change the maximum.
    int pkemp = 0;
    std::map<int, int> numliq, ordpg;
    for (const Empenho &c : empenhos_) {
        pkemp = std::max({pkemp, c.pkemp, c.pkempAnulacao, c.pkempReforco});
        for (const Liquidacao &l : c.liquidacoes) {
            // Liquidations and payment orders are numbered per entity, so each entity's last
            // number is looked up apart.
            numliq[c.empresa] = std::max(numliq[c.empresa], l.numliq);
            for (const Pagamento &p : l.pagamentos)
                ordpg[c.empresa] = std::max(ordpg[c.empresa], p.ordpgseq);
        }
    }
    // One extra-budgetary line: its FICHA and the account that tells its kind.
    struct LinhaTabela {
        int ficha;
        const char *balco;
    };
    // These numbers must stay above those montaFichas and extraorcamentario count up, since all of
    // them are keys in DESDIS.
    static const LinhaTabela linhasFixas[] = {{90001, "3211100000000"}, {90002, "3212100000000"}, {90003, "3221100000000"}};
    // Commitments on each of the three lines: 30 with a scale of 1, or 300 in the large size.
    const int porLinha = (tamanho_ == Tamanho::Grande ? 300 : 30) * escala_;
    const int empresa = 1;
    std::vector<std::size_t> orcamento; // the entity's budget lines, for the earlier classification
    // Only current expenditure of entity 1, elements beginning with 3, lends its classification to
    // the older commitments.
    for (std::size_t i = 0; i < fichas_.size(); ++i)
        if (fichas_[i].empresa == empresa && fichas_[i].elemento.startsWith(QLatin1Char('3')))
            orcamento.push_back(i);
    if (orcamento.empty())
        return;
    // Ranges of their own keep these commitments, invoices and parcels off the numbers
    // gravaEmpenhos counted from 1.
    int nempg = separado(8000);
    int nota = separado(9000000);
    int rateio = separado(9000000);
    // The extra lines take power, organ and unit from the first of these budget lines.
    const Ficha &home = fichas_[orcamento.front()];
    for (const LinhaTabela &linha : linhasFixas) {
        // A line outside the budget: no allotment, EXTRA set to 'S', and neither function nor
        // element, which the commitments bring in their _ANT columns.
        insere("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, "
                      "ALTDO, EXTRA, BALCO",
            {comoInteiro(linha.ficha), comoInteiro(empresa), comoInteiro(home.poder), comoTexto(home.orgao), comoTexto(home.unidade),
             comoTexto(codlo(home.poder, home.orgao, home.unidade)), comoTexto(QStringLiteral("0001")), comoTexto(QStringLiteral("001")),
             comoTexto(QStringLiteral("001")), comoTexto(QStringLiteral("0000")), comoDinheiro(0), comoDinheiro(0), comoTexto(QStringLiteral("S")),
             comoTexto(QString::fromLatin1(linha.balco))});
        for (int k = 0; k < porLinha; ++k) {
            // This line gives only the earlier classification and the source; the commitment's
            // FICHA is that of the extra line.
            const Ficha &f = fichas_[orcamento[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(orcamento.size())))]];
            const auto &el = elementoDe(f.elemento);
            // Takes the first subdivision without a draw, so the element needs at least one.
            const QString desdobro = u(el.desdobramentos.front().codigo);
            const QDate data = dataSorteada(r, ano_ - 1, static_cast<int>(r.entre(3, 12)));
            const Centavos montante = std::max<Centavos>(100, r.centavosAssimetricos(el.minimo, el.maximo) / conf_.divisorValores);
            const int codif = empresas_[static_cast<std::size_t>(r.abaixoDe(static_cast<std::int64_t>(empresas_.size())))];
            // Kept in constants because the liquidation and payment rows below refer to the same
            // commitment.
            const int pk = ++pkemp;
            const int numero = ++nempg;
            insere("DESPES",
                "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, ANO_RESTO, CODLO_ANT, CFPRO_ANT, "
                "CATEC_ANT, CATEC, DESDOBRO, VINGRUPO, VINCODIGO, FRC, PRODU, LICIT, CPECULIAR, BALCO_CREDITO",
                {comoInteiro(pk), comoInteiro(numero), comoInteiro(empresa), comoInteiro(linha.ficha), comoInteiro(codif), comoData(data), comoDinheiro(montante),
                 comoTexto(QStringLiteral("O")), comoTexto(QStringLiteral("N")), comoTexto(QString::number(ano_ - 1)),
                 comoTexto(codlo(f.poder, f.orgao, f.unidade)),
                 comoTexto(f.funcao + QLatin1Char('.') + f.subfuncao + QLatin1Char('.') + f.programa + QLatin1Char('.') +
                      f.projativ),
                 comoTexto(f.elemento + QLatin1Char('.') + desdobro), comoTexto(f.elemento + QLatin1Char('.') + desdobro),
                 comoTexto(desdobro), comoTexto(fonteVinculo(f.fon).vingrupo), comoTexto(fonteVinculo(f.fon).vincodigo), comoTexto(f.fon),
                 comoTexto(u("RESTOS A PAGAR DE ") + QString::number(ano_ - 1) + QStringLiteral(" - ") +
                      u(el.nome).left(80)),
                 comoTexto(u("DISPENSA (ART. 24)")), comoTexto(QStringLiteral("000")),
                 comoTexto(QStringLiteral("2132101000000"))});
            // About one in five stays unliquidated and so remains open through the year.
            if (!r.chance(80))
                continue;
            // At most 149 days into the year and paid up to 20 days later, so both dates stay in
            // it without a clamp.
            const QDate liq = inicioAno().addDays(r.abaixoDe(150));
            const int numsub = 1;
            insere("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                {comoInteiro(pk), comoInteiro(numsub), comoInteiro(++numliq[empresa]), comoData(liq), comoDinheiro(montante), comoDinheiro(0),
                 comoData(liq.addDays(10)), comoTexto(u("LIQUIDAÇÃO DE RESTOS A PAGAR - NF EM ANEXO"))});
            if (r.chance(60))
                insere("NOTA", "CODIGO, PKEMP, NUMSUB, NOTA, SERIE, DATA, VALOR",
                    {comoInteiro(++nota), comoInteiro(pk), comoInteiro(numsub), comoTexto(QString::number(r.entre(1, 99999))),
                     comoTexto(QStringLiteral("1")), comoData(liq), comoDinheiro(montante)});
            // Some of the liquidated ones stay unpaid, which leaves balances of both kinds on the
            // lines.
            if (!r.chance(85))
                continue;
            const int seq = ++ordpg[empresa];
            const QDate pagamento = liq.addDays(r.entre(0, 20));
            // Some payments draw on two accounts.
            const Centavos primeira = r.chance(20) && montante > 1 ? montante / 2 : montante;
            // First or only parcel, on the account of the source. When split it is the half
            // rounded down: 10001 gives 5000 here and 5001 in the second row.
            insere("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                {comoInteiro(++rateio), comoInteiro(pk), comoInteiro(numero), comoInteiro(numsub), comoInteiro(seq), comoData(pagamento), comoDinheiro(primeira),
                 comoInteiro(bancoDe(empresa, f.fon)), comoInteiro(empresa)});
            // Written only when the payment was split, so a payment from one account gets no
            // second row of zero.
            if (primeira != montante)
                insere("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                    {comoInteiro(++rateio), comoInteiro(pk), comoInteiro(numero), comoInteiro(numsub), comoInteiro(seq), comoData(pagamento), comoDinheiro(montante - primeira),
                     comoInteiro(bancoDe(empresa, QStringLiteral("0001"))), comoInteiro(empresa)});
        }
    }
}

// Remaining payables of the three powers: extra-budgetary lines on the
// 3211 account, one carried from earlier years (RPROC 'S') and one of the
// year ('N'), each committed, liquidated in part and paid in part, so
// that processed and unprocessed payables show in both columns. Numbered
// apart, drawn from a generator of their own and written last.
void ConstrutorAno::restosAPagar()
{
    // Only for the years where plano2018() holds; it also needs a company to owe the amounts to.
    if (!plano2018() || empresas_.empty())
        return;
    // Seeded from the year alone and not from sorteador_, so these amounts do not change when
    // other stages draw more or less.
    Sorteador r(0x4E57A5ull * static_cast<std::uint64_t>(ano_));
    struct Linha {
        int empresa, poder;
        const char *orgao;
    };
    // Entity, power and organ of each line. The organ must suit the power, because codlo joins
    // them with the unit.
    static const Linha linhas[] = {{1, 2, "04"}, {2, 1, "01"}, {3, 3, "11"}};
    // Counted up before use: the six lines, two for each entity, are 90401 to 90406.
    int ficha = 90400;
    int pkemp = separado(8200000);
    int numliq = separado(920000);
    int rateio = separado(9600000);
    for (const Linha &l : linhas) {
        // Entity 3 pays from its own source 0050, the other two from 0001; the payment's bank
        // account follows the same source.
        const QString fon = l.empresa == 3 ? QStringLiteral("0050") : QStringLiteral("0001");
        const FonteVinculo rs = fonteVinculo(fon);
        for (const char *rproc : {"S", "N"}) {
            const int f = ++ficha;
            insere("DESDIS",
                "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
                "GRUPO, MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, "
                "BALCO, RPROC",
                {comoInteiro(f), comoInteiro(l.empresa), comoInteiro(l.poder), comoTexto(u(l.orgao)), comoTexto(QStringLiteral("01")),
                 comoTexto(codlo(l.poder, u(l.orgao), QStringLiteral("01"))), comoTexto(QStringLiteral("04")),
                 comoTexto(QStringLiteral("122")), comoTexto(QStringLiteral("0001")), comoTexto(QStringLiteral("2001")),
                 comoTexto(QStringLiteral("3")), comoTexto(QStringLiteral("3")), comoTexto(QStringLiteral("90")),
                 comoTexto(QStringLiteral("39")), comoTexto(fon), comoTexto(rs.vingrupo), comoTexto(rs.vincodigo),
                 comoTexto(QStringLiteral("0000")), comoDinheiro(0), comoDinheiro(0), comoTexto(QStringLiteral("S")),
                 comoTexto(QStringLiteral("OR")), comoTexto(QStringLiteral("3211101000000")),
                 comoTexto(QString::fromLatin1(rproc))});
            // Drawn, divided by the size's divisor and cut to whole reais, with a floor of R$
            // 10,00. With divisor 1, 5123456 becomes 5123400.
            const Centavos quantia = std::max<Centavos>(1000, r.entre(2000000, 8000000) / conf_.divisorValores / 100 * 100);
            const QDate d(ano_, 3, 10);
            const int pk = ++pkemp;
            // The same number serves as PKEMP and NEMPG, since the range is apart from that of the
            // other commitments.
            insere("DESPES", "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, CATEC, CATEGORIA, "
                          "DESDOBRO, SUBDESDOBRO, FRC",
                {comoInteiro(pk), comoInteiro(pk), comoInteiro(l.empresa), comoInteiro(f), comoInteiro(empresas_.front()), comoData(d), comoDinheiro(quantia),
                 comoTexto(QStringLiteral("O")), comoTexto(QStringLiteral("N")), comoTexto(QStringLiteral("3.3.90.39.00")),
                 comoTexto(QStringLiteral("3")), comoTexto(QStringLiteral("00")), kNulo, comoTexto(fon)});
            // Four fifths liquidated, two fifths paid: both kinds remain.
            const Centavos liquidado = quantia / 5 * 4;
            // Of 5000000, 4000000 are liquidated here and 2000000 paid below. That leaves 2000000
            // processed and 1000000 unprocessed.
            insere("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                {comoInteiro(pk), comoInteiro(1), comoInteiro(++numliq), comoData(d.addDays(20)), comoDinheiro(liquidado), comoDinheiro(0),
                 comoData(d.addDays(30)), comoTexto(u("LIQUIDAÇÃO"))});
            // Values in braces are evaluated from left to right, so ++rateio runs first and CODIGO
            // and ORDPGSEQ get the same new number. Moving the columns would change that.
            insere("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                {comoInteiro(++rateio), comoInteiro(pk), comoInteiro(pk), comoInteiro(1), comoInteiro(rateio), comoData(d.addDays(25)), comoDinheiro(liquidado / 2),
                 comoInteiro(bancoDe(l.empresa, fon)), comoInteiro(l.empresa)});
        }
    }
}

// An extraordinary credit opened during the year on a line of its own:
// one decree that names no resource for it and one that does, so that
// the decree file and the expenditure balance carry every kind of
// credit. Written after the journal, like the lines above, so that the
// data drawn before stays as it was; the journal does not show it.
void ConstrutorAno::decretosCreditoExtraordinario()
{
    if (tamanho_ == Tamanho::Pequeno)
        return;
    // The new line borrows organ, unit, function and action from the first line of entity 1;
    // without such a line there is nothing to attach the credit to.
    const auto home = std::find_if(fichas_.begin(), fichas_.end(), [](const Ficha &f) { return f.empresa == 1; });
    if (home == fichas_.end())
        return;
    Sorteador r = sorteador_.deriva(31);
    // A copy that is not put back in fichas_, so code that walks the lines or numbers after the
    // last one does not see it.
    Ficha f = *home;
    // A fixed number apart from the 90001 to 90003 and 90401 to 90406 of the other extra lines.
    f.ficha = 90101;
    f.elemento = QStringLiteral("3.3.90.39");
    f.fon = QStringLiteral("0040"); // not among the action's own resources: a line of its own
    f.credito = QStringLiteral("EX");
    const QDate aberta = dataSorteada(r, ano_, static_cast<int>(r.entre(4, 6)));
    // Opened between April and June and widened 20 to 60 days later, so the second decree still
    // falls within the year.
    const QDate ampliado = aberta.addDays(r.entre(20, 60));
    const Centavos primeira = r.entre(2000000, 8000000) / 100 * 100;
    const Centavos segunda = r.entre(500000, 2000000) / 100 * 100;
    const FonteVinculo rs = fonteVinculo(f.fon);
    // ALTDO is the sum of both decrees, known beforehand. It has to equal the two DESALD rows
    // written below, as the allotment is zero.
    insere("DESDIS",
        "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, BALCO",
        {comoInteiro(f.ficha), comoInteiro(f.empresa), comoInteiro(f.poder), comoTexto(f.orgao), comoTexto(f.unidade),
         comoTexto(codlo(f.poder, f.orgao, f.unidade)), comoTexto(f.funcao), comoTexto(f.subfuncao), comoTexto(f.programa),
         comoTexto(f.projativ), comoTexto(f.elemento.mid(0, 1)), comoTexto(f.elemento.mid(2, 1)), comoTexto(f.elemento.mid(4, 2)),
         comoTexto(f.elemento.mid(7, 2)), comoTexto(f.fon), comoTexto(rs.vingrupo), comoTexto(rs.vincodigo), comoTexto(QStringLiteral("0000")),
         comoDinheiro(0), comoDinheiro(primeira + segunda), comoTexto(QStringLiteral("N")), comoTexto(f.credito),
         comoTexto(QString::fromLatin1(elementoDe(f.elemento).contaContabil))});
    // The two decrees side by side. Origin and ie must agree as in montaAlteracoesDotacao: EX goes
    // with 3 and SP with 2.
    const struct {
        int decreto, lei;
        const char *origem;
        QDate quando;
        int ie;
        Centavos valor;
    } decretos[] = {
        {separado(9000) + 1, separado(3600) + 1, "EX", aberta, 3, primeira},  // calamity: no resource behind it
        {separado(9000) + 2, separado(3600) + 2, "SP", ampliado, 2, segunda}, // widened with last year's surplus
    };
    // A range of its own, since montaAlteracoesDotacao counts the codes of DESALD from 1.
    int codigo = separado(900000);
    for (const auto &d : decretos) {
        insere("CADDECRETO", "DECRETO, LEI, DTLEI, DTLAN, ORIGEM",
            {comoInteiro(d.decreto), comoTexto(QString::number(d.lei) + QLatin1Char('/') + QString::number(ano_)),
             comoData(d.quando.addDays(-2)), comoData(d.quando), comoTexto(QString::fromLatin1(d.origem))});
        insere("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, TIPOANULA, VALOR",
            {comoInteiro(++codigo), comoInteiro(d.decreto), comoInteiro(f.ficha), comoData(d.quando), comoInteiro(d.ie), kNulo, comoDinheiro(d.valor)});
    }
}

// For each extra-budgetary record, writes its register, its line in DESDIS and, month by month,
// pairs of movements with their entries. It continues the numbering of montaFichas and therefore
// has to run after it.
void ConstrutorAno::extraorcamentario()
{
    Sorteador r = sorteador_.deriva(8);
    std::map<int, int> porEntidade;
    // Continues from the last line, which must be the one with the highest number, as montaFichas
    // leaves it.
    int ficha = fichas_.empty() ? 0 : fichas_.back().ficha;
    int extra = 0;
    int mov = 0;
    for (const auto &x : ref::registrosExtra()) {
        // The limit counts per entity, and 0 lifts it. Records passed over use no number, so EXTRA
        // runs without gaps.
        if (conf_.limiteExtra && ++porEntidade[x.entidade] > conf_.limiteExtra)
            continue;
        ++extra;
        const QString contaContabil = u(x.contaContabil);
        insere("EXTRA", "EXTRA, NOME, BALCO, BALCO_TCE, EMPRESA",
            {comoInteiro(extra), comoTexto(u(x.nome)), comoTexto(contaContabil), comoTexto(contaContabil), comoInteiro(x.entidade)});
        insere("DESDIS", "FICHA, EMPRESA, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, BALCO, FICHA_EXTRA",
            {comoInteiro(++ficha), comoInteiro(x.entidade), comoTexto(QStringLiteral("0001")), comoTexto(QStringLiteral("001")),
             comoTexto(QStringLiteral("001")), comoTexto(QStringLiteral("0000")), comoDinheiro(0), comoDinheiro(0), comoTexto(QStringLiteral("S")),
             comoTexto(contaContabil), comoInteiro(extra)});
        // The pension fund's withholdings also show under its own resource.
        if (x.entidade == 3)
            insere("DESDIS", "FICHA, EMPRESA, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, BALCO, FICHA_EXTRA",
                {comoInteiro(++ficha), comoInteiro(x.entidade), comoTexto(QStringLiteral("0050")), comoTexto(QStringLiteral("002")),
                 comoTexto(QStringLiteral("050")), comoTexto(QStringLiteral("0000")), comoDinheiro(0), comoDinheiro(0), comoTexto(QStringLiteral("S")),
                 comoTexto(contaContabil), comoInteiro(extra)});
        // The bank account is that of source 0001 for every entity, while the entries of entity 3
        // name source 0050.
        const int conta = bancoDe(x.entidade, QStringLiteral("0001"));
        const FonteVinculo rs = fonteVinculo(x.entidade == 3 ? QStringLiteral("0050") : QStringLiteral("0001"));
        const int nMeses = tamanho_ == Tamanho::Pequeno ? 3 : 12;
        // Movements in a month: 8 in the large size, 2 in the demo and 1 in the others, times the
        // scale.
        const int porMes = (tamanho_ == Tamanho::Grande ? 8 : tamanho_ == Tamanho::Demonstracao ? 2 : 1) * escala_;
        for (int m = 1; m <= nMeses; ++m) {
            for (int k = 0; k < porMes; ++k) {
                const Centavos v = r.entre(50000, x.ativo ? 2000000 : 6000000);
                const QDate in = QDate(ano_, m, std::min(25, QDate(ano_, m, 1).daysInMonth()));
                // Settled on the 20th of the next month; in December on the 30th, so that the
                // second movement stays in the year.
                const QDate saida = m < 12 ? QDate(ano_, m + 1, 20) : QDate(ano_, 12, 30);
                // Withholdings come in with the payroll and are paid over
                // the next month; deposits go out and come back.
                const QDate credito = x.ativo ? saida : in;
                const QDate debito = x.ativo ? in : saida;
                // For withholdings the first movement of December is paid over by half only, so an
                // amount is still owed at the year's end: of 300000, 150000 remain.
                const Centavos back = x.ativo ? v : (m == 12 && k == 0 ? v / 2 : v);
                // The credit row is written first and the debit row second, whatever their dates.
                // The document numbers below, mov - 1 and mov, count on that order.
                insere("EXTMOV", "CODIGO, EXTRA, DTLAN, DEBIT, CREDI, HISTORICO, EMPRESA",
                    {comoInteiro(++mov), comoInteiro(extra), comoData(credito), comoDinheiro(0), comoDinheiro(x.ativo ? back : v),
                     comoTexto(x.ativo ? u("DEVOLUÇÃO DE DEPÓSITO") : u("RETENÇÃO EM FOLHA - ") + u(x.nome)), comoInteiro(x.entidade)});
                insere("EXTMOV", "CODIGO, EXTRA, DTLAN, DEBIT, CREDI, HISTORICO, EMPRESA",
                    {comoInteiro(++mov), comoInteiro(extra), comoData(debito), comoDinheiro(x.ativo ? v : back), comoDinheiro(0),
                     comoTexto(x.ativo ? u("DEPÓSITO JUDICIAL") : u("RECOLHIMENTO - ") + u(x.nome)), comoInteiro(x.entidade)});
                const QString contaBanco = contaBancaria_.at(conta);
                // This reference is still used after novoEvento is called again for the debit, so
                // what it returns must stay valid when another event is added.
                Evento &ei = novoEvento(credito, x.entidade, QStringLiteral("4.R.27"), u("EXTRAORÇAMENTÁRIO: ") + u(x.nome));
                ei.ndoc = QString::number(mov - 1);
                Evento &eo = novoEvento(debito, x.entidade, QStringLiteral("4.R.28"), u("EXTRAORÇAMENTÁRIO: ") + u(x.nome));
                eo.ndoc = QString::number(mov);
                if (x.ativo) {
                    // A deposit leaves the bank on the first date and comes back on the second,
                    // both on the record's own account.
                    eo.par(contaContabil, contaBanco, v, rs);
                    ei.par(contaBanco, contaContabil, back, rs);
                } else {
                    // A withholding does not touch the bank: it moves from the payroll payable to
                    // the record's account. Only paying it over takes money out.
                    ei.par(QStringLiteral("2111101000000"), contaContabil, v, rs);
                    eo.par(contaContabil, contaBanco, back, rs);
                }
            }
        }
    }
}

// Writes the revenue chart, then the records with budget and forecast, then re-estimates and
// receipts. FICHA numbers run on through revenues, deductions and shares in that order, and the
// receipts link to them, so the stages cannot change places.
void ConstrutorAno::receita()
{
    Sorteador r = sorteador_.deriva(9);
    // The chart: every record's code with its ancestors, the deductions.
    std::map<QString, QString> nomes;
    // Codes that are records themselves, stored with TIPO 'A'; ancestors found only on the way up
    // get 'S'.
    std::set<QString> analiticas;
    std::map<QString, QString> groups;
    for (const auto &g : gruposReceita())
        groups[u(g.codigo)] = u(g.nome);
    for (const auto &rv : receitas()) {
        const QString codigo = u(rv.codigo);
        nomes[codigo] = u(rv.nome);
        analiticas.insert(codigo);
        // Adds the levels above the record, so that no code in the chart lacks its parents.
        for (int k = 1; k < nivelReceita(codigo); ++k) {
            const QString anc = ancestralReceita(codigo, k);
            // The first name given to an ancestor stays; a record that bears that code itself
            // still overwrites it above.
            if (nomes.count(anc))
                continue;
            auto g = groups.find(anc);
            // Without a title among the groups the ancestor takes the record's name, freed of the
            // " - PRINCIPAL" ending.
            QString nome = g != groups.end() ? g->second : u(rv.nome);
            nomes[anc] = nome.replace(QStringLiteral(" - PRINCIPAL"), QString());
        }
    }
    for (const auto &d : deducoes()) {
        nomes[u(d.codigo)] = u(d.nome);
        analiticas.insert(u(d.codigo));
    }
    // The loop over the deductions adds no ancestors, so the heading they fall under is put in by
    // hand.
    nomes[QStringLiteral("9000.00.0.0.00.00.00.00")] = groups[QStringLiteral("9000.00.0.0.00.00.00.00")];
    // The map is ordered by code, so parents are stored before their children. codigosReceita_
    // keeps the same codes for the other methods.
    for (const auto &[codigo, nome] : nomes) {
        codigosReceita_.insert(codigo);
        // Works on a copy, because remove changes the string it is called on.
        const QString digitos = QString(codigo).remove(QLatin1Char('.'));
        insere("RECTAB", "CODRE, NOMRE, TIPO, NIVEL, VALIDO, CODRE_ORIGEM, CODRENUMERO, N1, N2",
            {comoTexto(codigo), comoTexto(nome), comoTexto(analiticas.count(codigo) ? QStringLiteral("A") : QStringLiteral("S")),
             comoInteiro(nivelReceita(codigo)), comoTexto(QStringLiteral("S")), comoTexto(codigo), comoTexto(digitos),
             comoTexto(ancestralReceita(codigo, 1)), comoTexto(ancestralReceita(codigo, 2))});
    }
    // A code of the old chart, no longer valid.
    insere("RECTAB", "CODRE, NOMRE, TIPO, NIVEL, VALIDO, CODRE_ORIGEM, CODRENUMERO, N1, N2",
        {comoTexto(QStringLiteral("1112.02.0.0.00.00.00.00")), comoTexto(u("IMPOSTO PREDIAL E TERRITORIAL URBANO (EXTINTO)")),
         comoTexto(QStringLiteral("A")), comoInteiro(5), comoTexto(QStringLiteral("N")), kNulo, comoTexto(QStringLiteral("1112020000000000")),
         comoTexto(QStringLiteral("1000.00.0.0.00.00.00.00")), comoTexto(QStringLiteral("1100.00.0.0.00.00.00.00"))});

    // Records, budget and monthly forecast, forecast changes, receipts.
    int ficha = 0;
    int prerec = 0;
    int recalp = 0;
    int receit = 0;
    std::map<int, int> porEntidade;
    std::map<QString, int> fichaDe;
    std::map<QString, Centavos> orcamentoDe;
    // A revenue record kept for the later stages; orcamento is the whole year's forecast in
    // centavos, before any share is taken out.
    struct Rec {
        int ficha;
        int empresa;
        QString codigo;
        QString fon;
        QString contaContabil;
        Centavos orcamento;
    };
    std::vector<Rec> recs;
    for (const auto &rv : receitas()) {
        // The small sizes keep what the other states' models read (amendments, 2018's code).
        const bool doEstado = uf_ != Uf::RS && (QLatin1String(rv.codigo).startsWith(QLatin1String("1718.08")) ||
                                                QLatin1String(rv.codigo).startsWith(QLatin1String("1210.04")));
        // Codes kept for the other states are tested before the counter, so they neither fall to
        // the limit nor use up a place in it.
        if (conf_.limiteReceitas && !doEstado && ++porEntidade[rv.entidade] > conf_.limiteReceitas)
            continue;
        // A larger municipality collects more, in more receipts of the same size.
        Rec rec{++ficha, rv.entidade, u(rv.codigo), u(rv.recurso), u(rv.contaContabil),
                r.entre(rv.anualMinimo, rv.anualMaximo) / 100 * 100 * escala_};
        recs.push_back(rec);
        // Deductions find the revenue they reduce through these two maps; for a code listed twice,
        // the later record counts.
        fichaDe[rec.codigo] = rec.ficha;
        orcamentoDe[rec.codigo] = rec.orcamento;
    }
    // A deduction tied by reduzido to the FICHA of the revenue it reduces. A percentual of 0 marks
    // refunds, which happen now and then instead of with each receipt.
    struct Ded {
        int ficha;
        int reduzido;
        QString codigo;
        int percentual;
        Centavos orcamento;
    };
    std::vector<Ded> deds;
    int dedLink = 0;
    for (const auto &d : deducoes()) {
        // A deduction whose revenue was left out by the size's limit is left out as well.
        auto it = fichaDe.find(u(d.reduzido));
        if (it == fichaDe.end())
            continue;
        // Negative, as it lowers the revenue: 20 percent of 1000000 gives -200000. Refunds, which
        // have no percentage, are forecast at one two-hundredth, here -5000.
        const Centavos orcamento = d.percentual ? -(orcamentoDe[u(d.reduzido)] * d.percentual / 100) : -(orcamentoDe[u(d.reduzido)] / 200);
        deds.push_back({++ficha, it->second, u(d.codigo), d.percentual, orcamento});
        insere("RECORC_DEDUCOES", "CODIGO, FICHA, CODRE, CODRE_REF, COD_TCE, EMPRESA",
            {comoInteiro(++dedLink), comoInteiro(it->second), comoTexto(u(d.reduzido)), comoTexto(u(d.codigo)), kNulo, comoInteiro(1)});
    }
    // Looks the unit up by code and takes the first match; 0401 serves codes that are not in the
    // list.
    auto unidadeDe = [this](const QString &codigo) {
        for (const auto &rv : receitas())
            if (u(rv.codigo) == codigo)
                return u(rv.unidade);
        return QStringLiteral("0401");
    };
    // Writes one record complete: RECDIS, RECORC, twelve months of PREREC and the opening entry.
    // Revenues, deductions and shares all pass through it, so a negative forecast has to work as
    // well.
    auto registro = [&](int f, int empresa, const QString &codigo, const QString &fon, const QString &unidade, Centavos orcamento) {
        const FonteVinculo rs = fonteVinculo(fon);
        // Parliamentary amendments carry their national source and complement
        // (3110 individual, 3120 bench); SP tells them by the fund-link group.
        const bool emenda = codigo.startsWith(QLatin1String("1718.08.1"));
        const bool bancada = codigo.startsWith(QLatin1String("1718.08.2"));
        const QString complemento = emenda ? QStringLiteral("3110") : bancada ? QStringLiteral("3120") : QString();
        QString vingrupo = rs.vingrupo;
        // Applies to SP only; elsewhere an amendment keeps the group of its source and differs by
        // the complement.
        if (uf_ == Uf::SP && (emenda || bancada))
            vingrupo = emenda ? QStringLiteral("800") : QStringLiteral("900");
        // The complement goes in twice: FONRO falls back on 0000 when there is none, while
        // COMPFR_STN stays NULL.
        insere("RECDIS", "FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, EXTRA, TOTOR, COMPFR_STN",
            {comoInteiro(f), comoInteiro(empresa), comoTexto(codigo), comoTexto(unidade), comoTexto(fon), comoTexto(vingrupo), comoTexto(rs.vincodigo),
             comoTexto(complemento.isEmpty() ? QStringLiteral("0000") : complemento), comoTexto(QStringLiteral("N")),
             comoDinheiro(orcamento), complemento.isEmpty() ? kNulo : comoTexto(complemento)});
        insere("RECORC", "FICHA, CODRE, TOTOR, EMPRESA", {comoInteiro(f), comoTexto(codigo), comoDinheiro(orcamento), comoInteiro(empresa)});
        // Monthly forecast: twelfths, the rounding left to December.
        Centavos distribuido = 0;
        // A forecast of 1000 gives 83 for eleven months and 87 in December, so the twelve add up
        // to the year exactly.
        for (int m = 1; m <= 12; ++m) {
            const Centavos parcelaMes = m < 12 ? orcamento / 12 : orcamento - distribuido;
            distribuido += parcelaMes;
            insere("PREREC", "CODIGO, FICHARECORC, CODRE, MES, TOTAL", {comoInteiro(++prerec), comoInteiro(f), comoTexto(codigo), comoInteiro(m), comoDinheiro(parcelaMes)});
        }
        Evento &ev = novoEvento(inicioAno(), empresa, QStringLiteral("1.R.001"), u("PREVISÃO INICIAL DA RECEITA"));
        ev.par(QStringLiteral("5211101000000"), QStringLiteral("6211101000000"), orcamento);
    };
    // The demo's executive splits, as it collects them, the taxes and shared
    // transfers that found the health and education minimums: a quarter to
    // education (0020), 15 % to health (0040), the rest free. Each share has a
    // record of its own; the shares' records come after the deductions'.
    struct Quinhao {
        // Stays 0 until the share's record is numbered, which happens after the deductions have
        // theirs.
        int ficha;
        QString fon;
        int percentual;
    };
    // Keyed by the FICHA of the revenue; a revenue without an entry here is not split.
    std::map<int, std::vector<Quinhao>> quinhoes;
    // Compares the start of the code's digits, points removed, with the list, so 111 takes in each
    // code that begins with it. Outside the demo and entity 1 nothing is split.
    auto repartida = [&](const Rec &rec) {
        static const QStringList base = {QStringLiteral("111"),     QStringLiteral("1118024"), QStringLiteral("1718012"),
                                         QStringLiteral("1718013"), QStringLiteral("1718014"), QStringLiteral("1718015"),
                                         QStringLiteral("1718018"), QStringLiteral("171806"),  QStringLiteral("1728011"),
                                         QStringLiteral("1728012"), QStringLiteral("1728013")};
        const QString digitos = QString(rec.codigo).remove(QLatin1Char('.'));
        return tamanho_ == Tamanho::Demonstracao && rec.empresa == 1 &&
               std::any_of(base.begin(), base.end(), [&](const QString &p) { return digitos.startsWith(p); });
    };
    for (Rec &rec : recs) {
        if (!repartida(rec))
            continue;
        // The revenue's own record becomes the free part, 60 percent. This has to be settled
        // before registro writes the source and before the deductions copy it.
        rec.fon = QStringLiteral("0001");
        quinhoes[rec.ficha] = {{0, QStringLiteral("0020"), 25}, {0, QStringLiteral("0040"), 15}};
    }
    // Takes each share off with the same rounding that its own record uses, so the parts add up
    // again: 1001 splits into 250, 150 and 601.
    auto semQuinhoes = [&](const Rec &rec) {
        Centavos resto = rec.orcamento;
        auto it = quinhoes.find(rec.ficha);
        if (it != quinhoes.end())
            for (const Quinhao &q : it->second)
                resto -= rec.orcamento * q.percentual / 100;
        return resto;
    };
    for (const Rec &rec : recs)
        registro(rec.ficha, rec.empresa, rec.codigo, rec.fon, unidadeDe(rec.codigo), semQuinhoes(rec));
    for (const Ded &d : deds) {
        // The search cannot fail: reduzido was read from fichaDe, which was filled together with
        // recs.
        const Rec &red = *std::find_if(recs.begin(), recs.end(), [&](const Rec &x) { return x.ficha == d.reduzido; });
        // The deductions for the formation of FUNDEB belong to its source.
        const bool fundeb = plano2018() && d.codigo.startsWith(QLatin1String("95"));
        registro(d.ficha, red.empresa, d.codigo, fundeb ? QStringLiteral("0031") : red.fon, unidadeDe(red.codigo), d.orcamento);
    }
    for (const Rec &rec : recs) {
        auto it = quinhoes.find(rec.ficha);
        if (it == quinhoes.end())
            continue;
        for (Quinhao &q : it->second) {
            // Kept in the share, because partes sends that part of each receipt to this record.
            q.ficha = ++ficha;
            registro(q.ficha, rec.empresa, rec.codigo, q.fon, unidadeDe(rec.codigo), rec.orcamento * q.percentual / 100);
        }
    }
    // A receipt's amount on each record of its revenue: the shares and the
    // rest. The money and its entry stay whole in the revenue's own account,
    // from which the demo pays the linked spending: the demo's cash by source
    // and its journal stay as they were.
    struct Parte {
        int ficha;
        QString fon;
        Centavos valor;
    };
    // Divides an amount between the revenue's record, which comes first, and its shares. The first
    // part takes the rounding, so the sum is v, also for a negative v. Shares that round to zero
    // are dropped: 25 percent of 3 gives no row.
    auto partes = [&](const Rec &rec, Centavos v) {
        std::vector<Parte> p{{rec.ficha, rec.fon, v}};
        auto it = quinhoes.find(rec.ficha);
        if (it != quinhoes.end())
            for (const Quinhao &q : it->second) {
                const Centavos s = v * q.percentual / 100;
                if (!s)
                    continue;
                p.front().valor -= s;
                p.push_back({q.ficha, q.fon, s});
            }
        return p;
    };
    // Forecast re-estimates during the year.
    for (const Rec &rec : recs) {
        // In the small size each revenue is re-estimated, so the few records there still fill
        // RECALP.
        if (!r.chance(tamanho_ == Tamanho::Pequeno ? 100 : 40))
            continue;
        const QDate quando = dataSorteada(r, ano_, static_cast<int>(r.entre(3, 10)));
        // Between -8 and 15 percent of the forecast, cut to whole reais: 5 percent of 1234567 is
        // 61728 and becomes 61700. A split revenue is changed on its own record only.
        const Centavos v = rec.orcamento * r.entre(-8, 15) / 100 / 100 * 100;
        insere("RECALP", "CODIGO, FICHA, DTLAN, VALOR, DECRETO, HISTORICO",
            {comoInteiro(++recalp), comoInteiro(rec.ficha), comoData(quando), comoDinheiro(v), kNulo, comoTexto(u("REESTIMATIVA DA RECEITA"))});
    }
    // Receipts; a receipt of a reduced revenue brings its deductions.
    const int nMeses = conf_.mesesRecebimento;
    for (const Rec &rec : recs) {
        const FonteVinculo rs = fonteVinculo(rec.fon);
        const int conta = bancoDe(rec.empresa, rec.fon);
        for (int m = 1; m <= nMeses; ++m) {
            // A twelfth of the forecast, varied by 80 to 120 percent, so the year's receipts need
            // not meet the forecast.
            const Centavos mensais = rec.orcamento / 12 * r.entre(80, 120) / 100;
            const int n = conf_.recebimentosPorMes;
            for (int k = 0; k < n; ++k) {
                // An equal part of the month, give or take a tenth. With 100000 in four receipts
                // it is 25000 plus or minus 2501. The added 1 keeps the range from closing on zero
                // when the month is small.
                const Centavos v = std::max<Centavos>(100, mensais / n + r.entre(-mensais / (n * 10) - 1, mensais / (n * 10) + 1));
                const QDate quando = dataSorteada(r, ano_, m);
                // The percentage deduction of this revenue, or 0. Refunds are passed over, and
                // with several matches the last one stays.
                int deduz = 0;
                for (const Ded &d : deds)
                    if (d.reduzido == rec.ficha && d.percentual)
                        deduz = d.ficha;
                int idPrincipal = 0;
                // One row per part, all with the same date and account; only record and amount
                // differ.
                for (const Parte &pt : partes(rec, v)) {
                    const bool principal = pt.ficha == rec.ficha;
                    const int id = ++receit;
                    if (principal)
                        idPrincipal = id;
                    // Only the revenue's own row names the deduction, so a split receipt carries
                    // the link once.
                    insere("RECEIT",
                        "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                        {comoInteiro(id), comoInteiro(pt.ficha), comoData(quando), comoData(quando), comoDinheiro(pt.valor), comoTexto(QStringLiteral("N")),
                         deduz && principal ? comoInteiro(deduz) : kNulo, comoInteiro(conta),
                         comoTexto(u("ARRECADAÇÃO - ") + nomes[rec.codigo].left(150)), comoInteiro(rec.empresa), comoInteiro(id)});
                }
                // One entry for the whole receipt, documented by the code of its main row.
                eventoRecebimento(quando, rec.empresa, rec.contaContabil, conta, v, rs, idPrincipal);
                for (const Ded &d : deds) {
                    if (d.reduzido != rec.ficha)
                        continue;
                    // Refund deductions happen only now and then.
                    const Centavos dv = d.percentual ? -(v * d.percentual / 100) : (r.chance(10) ? -std::max<Centavos>(100, v / 50) : 0);
                    // Skips refunds that were not drawn and percentages that round to nothing, so
                    // no receipt of zero is stored.
                    if (!dv)
                        continue;
                    const int fez = ++receit;
                    // The deduction entry names the revenue it reduces (the
                    // receipt keeps its link to the deduction, which the PAD
                    // counts); years of today's chart keep their data as it was.
                    insere("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                        {comoInteiro(fez), comoInteiro(d.ficha), comoData(quando), comoData(quando), comoDinheiro(dv), comoTexto(QStringLiteral("N")),
                         plano2018() ? comoInteiro(rec.ficha) : kNulo, comoInteiro(conta), comoTexto(u("DEDUÇÃO - ") + nomes[d.codigo].left(150)),
                         comoInteiro(rec.empresa), comoInteiro(fez)});
                    // Posted to the accounts of the receipt itself with a negative amount, which
                    // leaves the revenue net.
                    eventoRecebimento(quando, rec.empresa, rec.contaContabil, conta, dv, rs, fez);
                }
                // A receipt now and then is cancelled in part.
                if (r.chance(4)) {
                    // Takes back 5 to 30 percent of the receipt's full amount, and at least one
                    // centavo.
                    const Centavos back = -std::max<Centavos>(1, v * r.entre(5, 30) / 100);
                    // Up to ten days later, but not after the year's last day.
                    const QDate posterior = std::min(fimAno(), quando.addDays(r.entre(1, 10)));
                    int idPrincipal = 0;
                    // Split in the same proportions as the receipt, so each record loses its
                    // share: -1001 gives -601, -250 and -150.
                    for (const Parte &pt : partes(rec, back)) {
                        const int aid = ++receit;
                        if (pt.ficha == rec.ficha)
                            idPrincipal = aid;
                        insere("RECEIT",
                            "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                            {comoInteiro(aid), comoInteiro(pt.ficha), comoData(posterior), comoData(posterior), comoDinheiro(pt.valor), comoTexto(QStringLiteral("S")),
                             kNulo, comoInteiro(conta), comoTexto(u("ANULAÇÃO DE RECEITA")), comoInteiro(rec.empresa), comoInteiro(aid)});
                    }
                    eventoRecebimento(posterior, rec.empresa, rec.contaContabil, conta, back, rs, idPrincipal);
                }
            }
        }
    }
}

// The demo's cash ends the year as a municipality's does, no source
// below zero: the executive pays the chamber its monthly share and moves
// free resources to the sources whose spending went beyond their
// receipts.
void ConstrutorAno::financiaFontes()
{
    // The bank account on which the balances are measured and every transfer here is made.
    const QString banco = QStringLiteral("1111102000000");
    const QString livre = QStringLiteral("0001");
    std::map<std::pair<int, QString>, Centavos> saldo, saidas;
    // Adds up the journal as it stands, so it has to run after the stages that post to the bank;
    // later entries would not be counted. Lines without a source are passed over.
    for (const Evento &e : eventos_)
        for (const Lancamento &p : e.lancamentos)
            if (p.balco == banco && !p.fonteVinculo.fon.isEmpty()) {
                saldo[{e.ug, p.fonteVinculo.fon}] += p.debito - p.credito;
                saidas[{e.ug, p.fonteVinculo.fon}] += p.credito;
            }
    // What a source needs: its shortfall and a tenth of its year's payments.
    auto falta = [&](int ug, const QString &fon) -> Centavos {
        // With a balance of -100000 and payments of 500000 the need is 100000 + 50000, cut to
        // whole reais. A source at zero or above needs nothing.
        const Centavos s = saldo[{ug, fon}];
        return s >= 0 ? 0 : (-s + saidas[{ug, fon}] / 10) / 100 * 100;
    };
    const QString concedido = QStringLiteral("3511202000000");
    const QString recebido = QStringLiteral("4511202000000");
    for (const auto &e : ref::entidades()) {
        // Type 2 is the chamber, the entity that receives the monthly share.
        if (e.tipo != 2)
            continue;
        // A twelfth of the need, in whole reais: 1234567 gives 102800 a month.
        const Centavos mensal = falta(e.codigo, livre) / 12 / 100 * 100;
        if (mensal <= 0)
            continue;
        // The two transfer accounts enter the chart only when there is a transfer to post.
        contaComNiveis(concedido, u("REPASSE CONCEDIDO"), nullptr);
        contaComNiveis(recebido, u("REPASSE RECEBIDO"), nullptr);
        for (int m = 1; m <= 12; ++m) {
            const QDate dia(ano_, m, 5);
            const QString historico = u("REPASSE DO DUODÉCIMO À CÂMARA MUNICIPAL");
            // Posted twice, as paid out by entity 1 and as received by the chamber, so each keeps
            // a balanced journal and the two accounts mirror each other.
            novoEvento(dia, 1, QStringLiteral("5.T.010"), historico).par(concedido, banco, mensal, fonteVinculo(livre));
            novoEvento(dia, e.codigo, QStringLiteral("5.T.020"), historico).par(banco, recebido, mensal, fonteVinculo(livre));
        }
    }
    // Goes by the balances measured at the start, without the monthly shares just posted. The free
    // source is the giver and is left out. The lookups in falta find existing keys, so the map
    // does not grow while it is walked.
    for (const auto &[chave, s] : saldo) {
        if (chave.first != 1 || chave.second == livre)
            continue;
        const Centavos v = falta(chave.first, chave.second);
        if (v <= 0)
            continue;
        Evento &ev = novoEvento(QDate(ano_, 12, 20), chave.first, QStringLiteral("5.T.030"),
                             u("APORTE DE RECURSOS LIVRES À FONTE ") + chave.second);
        // Money stays in the same bank account and changes only its source. The two sides are
        // added one by one because par gives both the same source.
        ev.lancamentos.push_back({banco, v, 0, fonteVinculo(chave.second)});
        ev.lancamentos.push_back({banco, 0, v, fonteVinculo(livre)});
    }
}

// Posts a receipt in three pairs of equal amount: bank against revenue, forecast against
// collected, and the control of resources. Deductions and cancellations come with a negative v and
// lower the same accounts. The account must be in contaBancaria_, as at throws otherwise.
void ConstrutorAno::eventoRecebimento(const QDate &quando, int empresa, const QString &contaContabil, int conta, Centavos v, const FonteVinculo &rs, int id)
{
    Evento &ev = novoEvento(quando, empresa, QStringLiteral("1.R.010"), u("ARRECADAÇÃO DE RECEITA ORÇAMENTÁRIA"));
    // Ties the entry to the code of a RECEIT row; for a split receipt, that of the revenue's own
    // record.
    ev.ndoc = QString::number(id);
    ev.par(contaBancaria_.at(conta), contaContabil, v, rs);
    ev.par(QStringLiteral("6211101000000"), QStringLiteral("6212101000000"), v, rs);
    ev.par(QStringLiteral("7211101000000"), QStringLiteral("8211101000000"), v, rs);
}

} // namespace qorva::datagen::detail
