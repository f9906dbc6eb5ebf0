// LicitaCon: procurements, their lots, items, bidders, commissions, documents,
// contracts and contract changes.

#include "YearBuilder.h"

namespace qorva::datagen::detail {

// Procurements as the LicitaCon export reads them: modality, object,
// criterion, dates, amounts, legal basis, commissions, items with and
// without lote, winners with their court document numbers, and events
// with documents (some closing). Kept apart from the procurements drawn
// before (numbers from 5001) and written last, so that the data drawn
// before stays as it was.
void YearBuilder::licitaconProcurements()
{
    Prng r = rng_.fork(43);
    auto onlyDigits = [](const QString &s) {
        QString d;
        for (QChar c : s)
            if (c.isDigit())
                d += c;
        return d;
    };
    // A large municipality runs some three thousand procurements a year.
    const int n = (size_ == Tamanho::Pequeno ? 6 : size_ == Tamanho::Demonstracao ? 30 : 3000 * scale_) * escala_;
    const QString yy = QString::number(year_).right(2);

    // Winners and the managing body of a price registration, with their court document number.
    static const char *firms[] = {"DISTRIBUIDORA %1 DE ALIMENTOS LTDA", "CONSTRUTORA %1 S.A.",
                                  "%1 COMÉRCIO DE MATERIAIS ESCOLARES LTDA", "%1 ENGENHARIA LTDA",
                                  "PANIFICADORA %1 ME", "%1 SERVIÇOS DE LIMPEZA EIRELI"};
    std::vector<int> winners;
    for (int i = 0; i < 6; ++i) {
        const int codif = separado(80000) + 1 + i;
        const QString doc = makeCnpj(r);
        QString name = u(firms[i]);
        name.replace(QStringLiteral("%1"), u(r.pick(ref::surnames())));
        add("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CEPCI, AUDESP_NUMERO, ESTRANGEIRO",
            {num(codif), text(name.left(80)), text(doc), text(QStringLiteral("01")), text(QStringLiteral("RS")),
             text(u("PORTO ALEGRE")), text(onlyDigits(doc)), text(QStringLiteral("N"))});
        winners.push_back(codif);
    }
    const int managingBody = separado(80000) + 10;
    const QString managingDoc = makeCnpj(r);
    add("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CEPCI, AUDESP_NUMERO",
        {num(managingBody), text(u("CONSÓRCIO INTERMUNICIPAL DE SAÚDE DO LITORAL NORTE")), text(managingDoc),
         text(QStringLiteral("01")), text(QStringLiteral("RS")), text(u("OSÓRIO")), text(onlyDigits(managingDoc))});

    // The permanent commission and the auctioneer's team.
    add("COMISSAO", "CODCOMISS, DATA, PORTARIA, TIPO",
        {num(501), day(QDate(year_, 1, 2)), text(QStringLiteral("15/") + QString::number(year_)), text(QStringLiteral("P"))});
    add("COMISSAO", "CODCOMISS, DATA, PORTARIA, TIPO",
        {num(502), day(QDate(year_, 1, 2)), text(QStringLiteral("16/") + QString::number(year_)), text(QStringLiteral("G"))});

    struct Kind {
        int especie;
        const char *criterion; // null: none typed
        bool works;
    };
    static const Kind kinds[] = {
        {8, "MENOR PRECO UNITARIO", false}, {8, "MENOR PRECO GLOBAL", false}, {8, "MAIOR DESCONTO", false},
        {9, "MENOR PRECO UNITARIO", false}, {10, nullptr, false}, {10, nullptr, false}, {11, nullptr, false},
        {2, "MENOR PRECO GLOBAL", true}, {4, "MENOR PRECO GLOBAL", false}, {1, "TECNICA E PRECO", false},
        {13, nullptr, false}, {5, nullptr, false}, {12, "MENOR PRECO GLOBAL", true}, {15, "MENOR PRECO UNITARIO", true}};
    static const char *objects[] = {
        "AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
        "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA AS SECRETARIAS MUNICIPAIS",
        "CONTRATAÇÃO DE EMPRESA PARA COLETA E TRANSPORTE DE RESÍDUOS SÓLIDOS",
        "AQUISIÇÃO DE MEDICAMENTOS PARA A FARMÁCIA BÁSICA MUNICIPAL",
        "LOCAÇÃO DE MÁQUINAS PARA A MANUTENÇÃO DE ESTRADAS VICINAIS",
        "AQUISIÇÃO DE COMBUSTÍVEIS PARA A FROTA MUNICIPAL"};
    static const char *works[] = {"PAVIMENTAÇÃO ASFÁLTICA DA RUA DOS AÇORIANOS",
                                  "CONSTRUÇÃO DA ESCOLA MUNICIPAL DE EDUCAÇÃO INFANTIL",
                                  "REFORMA E AMPLIAÇÃO DA UNIDADE BÁSICA DE SAÚDE"};
    static const char *directBases[] = {"A24II(Art. 24, inc. II, da Lei nº 8.666/93)",
                                        "A24I(Art. 24, inc. I, da Lei nº 8.666/93)",
                                        "A24IV(Art. 24, inc. IV, da Lei nº 8.666/93)"};
    int codevento = separado(7000000);
    for (int i = 1; i <= n; ++i) {
        const Kind &k = kinds[r.below(static_cast<std::int64_t>(std::size(kinds)))];
        const int numlic = licBase_ + i;
        const int empresa = i % 6 == 0 ? 2 : 1;
        const QString proclic = pad(i, 6) + QLatin1Char('/') + yy;
        const bool obra = k.works && r.chance(70);
        const QDate datae = randomDate(r, year_, static_cast<int>(r.range(1, 10)));
        const QDateTime opening(datae.addDays(r.range(8, 20)), QTime(9, 0));
        // One in five is still open, and the lote and item files then send
        // its items without a winner, a finding of theirs; the demo's
        // procurements of the year are all judged.
        const bool awarded = r.chance(80) || size_ == Tamanho::Demonstracao;
        const QDate adj = opening.date().addDays(r.range(3, 12));
        const QDate hom = adj.addDays(r.range(1, 5));
        const Cents valor = r.range(800000, obra ? 90000000 : 20000000);
        const Cents homologated = valor - valor * r.range(0, 15) / 100;
        QString base;
        if (k.especie == 10 || k.especie == 11)
            base = k.especie == 10 ? u(directBases[r.below(3)]) : u("A25I(Art. 25, \"inc. I\", da Lei nº 8.666/93)");
        else if (k.especie == 5)
            base = u("Chamada Publica - Lei Federal 11.947/2009");
        const bool rpo = k.especie == 13;
        QString execucao;
        if (obra)
            execucao = k.especie == 12 ? u("C - Contratação integrada")
                                       : u(r.chance(50) ? "G - Empreitada por preço global" : "U - Empreitada por preço unitário");
        const char *micro[] = {"0", "1", "2"};
        add("CADLIC",
            "NUMLIC, NUMPRO, ANO, REGISTROPRECO, OBJETO, EMPRESA, PROCLIC, DISCR, DISCR7, DATAE, DTREAL, VALOR, "
            "VALOR1, ESPECIETCE, ESPECIETCE_NRO, OBRA, DTENV, DTADJ, DTHOM, MICROEMPRESA, ARTIGO_INCISO, "
            "EXECUCAO_OBRA, GARANTIA_PERC_VALOR_TCE, ORCAMENTO_SIGILOSO, MULT_ENTIDADE, CODIF_ORGAO_CARONA, "
            "PROCLIC_ORGAO_CARONA, ANO_ORGAO_CARONA, CONTROLE_ATA_ORGAO_CARONA, DT_ATA_ORGAO_CARONA, "
            "DTAUTORIZA_CARONA_RP, COMP",
            {num(numlic), text(QString::number(i)), num(year_), text(rpo ? QStringLiteral("S") : QStringLiteral("N")),
             text(u(obra ? works[r.below(3)] : objects[r.below(6)])), num(empresa), text(proclic),
             text(u(obra ? works[r.below(3)] : objects[r.below(6)])), k.criterion ? text(QString::fromLatin1(k.criterion)) : kNull,
             day(datae), opening, money(valor), awarded ? money(homologated) : kNull, num(k.especie),
             obra ? num(6) : (r.chance(60) ? num(r.chance(50) ? 3 : 2) : kNull), text(obra ? QStringLiteral("S") : QStringLiteral("N")),
             k.especie == 5 ? day(datae.addDays(5)) : kNull, awarded ? day(adj) : kNull, awarded ? day(hom) : kNull,
             text(QString::fromLatin1(micro[r.below(3)])), textOrNull(base), textOrNull(execucao),
             k.especie == 12 && obra ? money(500) : kNull,
             text(k.especie == 12 && r.chance(50) ? QStringLiteral("S") : QStringLiteral("N")),
             rpo ? text(r.chance(50) ? QStringLiteral("S") : QStringLiteral("N")) : kNull,
             rpo ? num(managingBody) : kNull, rpo ? text(pad(r.range(1, 90), 3) + QLatin1Char('/') + QString::number(year_ - 1)) : kNull,
             rpo ? num(year_ - 1) : kNull, rpo ? text(QStringLiteral("ATA ") + QString::number(r.range(1, 40))) : kNull,
             rpo ? day(QDate(year_ - 1, 11, 20)) : kNull, rpo ? db::Valor(QDateTime(datae.addDays(-3), QTime(0, 0))) : kNull,
             text(awarded ? QStringLiteral("3") : QStringLiteral("1"))});
        add("CADLICITACAO", "NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA, PROCLIC",
            {num(nlicBase_ + i), num(numlic), num(k.especie), num(empresa), text(proclic)});
        // Direct contracting and adhesions have no commission; auctions are judged by the auctioneer's team.
        if (k.especie != 10 && k.especie != 11 && !rpo) {
            const bool auction = k.especie == 8 || k.especie == 9;
            add("LICITCOMISS", "NUMLIC, CODCOMISS", {num(numlic), num(auction ? 502 : 501)});
            if (auction && r.chance(15))
                add("LICITCOMISS", "NUMLIC, CODCOMISS", {num(numlic), num(501)});
        }
        // Items: a global price judged by lote, or with an item outside the lotes.
        const bool global = k.criterion && QByteArray(k.criterion).contains("GLOBAL");
        const int items = static_cast<int>(r.range(1, 4));
        const bool looseItem = !global || r.chance(40);
        for (int it = 1; it <= items; ++it)
            purchase_.items.push_back({numlic, it, global && !(looseItem && it == items), global, obra});
        if (awarded) {
            const int w = winners[r.below(static_cast<std::int64_t>(winners.size()))];
            for (int it = 1; it <= items; ++it) {
                purchase_.finals.push_back({numlic, w, it, 1});
                const int loser = winners[r.below(static_cast<std::int64_t>(winners.size()))];
                if (loser != w)
                    purchase_.finals.push_back({numlic, loser, it, 0});
            }
        }
        // Events: the notice, the award, and for some the closing.
        auto event = [&](int seq, const char *fase, const char *evento, const char *doc, const QDate &when) {
            add("QORVA_EVENTO", "CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO",
                {num(++codevento), text(QStringLiteral("L")), num(nlicBase_ + i), doc ? text(QLatin1String(doc)) : kNull,
                 text(QLatin1String(fase)), text(QLatin1String(evento)), day(when), num(seq)});
        };
        event(1, "INT", "PUB", "EDI", datae.addDays(1));
        if (awarded) {
            event(2, "ADH", "HOM", "HOM", hom);
            if (r.chance(30))
                event(3, "ADH", "EFC", nullptr, hom.addDays(r.range(5, 30)));
        }
    }
}

// Procurements and contracts sent to the court by earlier runs (listed,
// searched and unlocked in the sent-items window) and the suite's units
// of measure, some already tied to the court's codes. Written last so
// that the data drawn before stays as it was.
void YearBuilder::licitaconSentItemsAndUnits()
{
    Prng r = rng_.fork(45);
    static const struct {
        const char *sigla, *descricao, *tce;
    } units[] = {{"UND", "UNIDADE", "UN"},      {"KG", "QUILOGRAMA", "KG"},  {"CX", "CAIXA", "CX"},
                 {"PCT", "PACOTE", nullptr},     {"LT", "LITRO", "L"},        {"MT", "METRO", nullptr},
                 {"M2", "METRO QUADRADO", "M2"}, {"FR", "FRASCO", nullptr},   {"RESMA", "RESMA", nullptr},
                 {"GL", "GALÃO", nullptr},       {"HR", "HORA", "H"},         {"SV", "SERVIÇO", nullptr},
                 {"DZ", "DÚZIA", nullptr},       {"TON", "TONELADA", "T"},    {"CJ", "CONJUNTO", nullptr}};
    for (const auto &un : units)
        add("CADUNIMEDIDA", "SIGLA, DESCRICAO, SIGLA_TCE",
            {text(QString::fromLatin1(un.sigla)), text(u(un.descricao)),
             un.tce ? text(QString::fromLatin1(un.tce)) : kNull});

    const int n = (size_ == Tamanho::Pequeno ? 3 : size_ == Tamanho::Grande ? 60 : 12) * escala_;
    const QString yy = QString::number(year_ - 1).right(2);
    static const struct {
        const char *modlic, *discr7;
    } kinds[] = {{"PE01", "Menor preço por item"}, {"PE01", "Menor preço global"}, {"DIS1", "Menor preço por item"},
                 {"TOM3", "Menor preço global"},   {"CON7", "Menor preço global"}, {"PP01", "Menor preço por item"}};
    static const char *objects[] = {"AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
                                    "CONTRATAÇÃO DE EMPRESA PARA PAVIMENTAÇÃO DE VIAS URBANAS",
                                    "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE", "LOCAÇÃO DE VEÍCULOS PARA A SAÚDE",
                                    "SERVIÇOS DE MANUTENÇÃO DA ILUMINAÇÃO PÚBLICA"};
    int codevento = separado(7900000);
    for (int i = 1; i <= n; ++i) {
        const auto &k = kinds[r.below(6)];
        const int numlic = separado(8000) + i;
        const int nlicitacao = separado(18000) + i;
        const int empresa = i % 5 == 0 ? 2 : 1;
        const QString proclic = pad(900 + i, 6) + QLatin1Char('/') + yy;
        const QDate datae = randomDate(r, year_ - 1, static_cast<int>(r.range(2, 9)));
        const QDate closed = datae.addDays(r.range(30, 90));
        const QDate sent = closed.addDays(r.range(5, 40));
        const int roll = static_cast<int>(r.below(10));
        const char *comp = roll < 7 ? "3" : roll == 7 ? "4" : roll == 8 ? "6" : "7";
        const Cents valor = r.range(1000000, 40000000);
        const bool rp = r.chance(25);
        add("CADLIC",
            "NUMLIC, NUMPRO, ANO, REGISTROPRECO, OBJETO, EMPRESA, PROCLIC, PROCESSO, PROCESSO_ANO, LICIT, DISCR, "
            "DISCR7, DATAE, HORABE, DTENC, HORENC, DTREAL, HORREAL, COMP, MODLIC, CHAMADAPUB, CARONA, LIBERACOMPRA, "
            "VALOR, VALOR1, ENVIOTCE, DTENVIO_TCE",
            {num(numlic), text(QString::number(900 + i)), num(year_ - 1), text(rp ? QStringLiteral("S") : QStringLiteral("N")),
             text(u(objects[r.below(5)])), num(empresa), text(proclic), text(QString::number(r.range(100, 999))),
             text(QString::number(year_ - 1)), text(QString::fromLatin1(k.modlic)), text(u(objects[r.below(5)])),
             text(u(k.discr7)), day(datae), text(QStringLiteral("09:00")), day(closed), text(QStringLiteral("17:00")),
             QDateTime(datae.addDays(10), QTime(9, 0)), text(QStringLiteral("09:00")), text(QLatin1String(comp)),
             text(QString::fromLatin1(k.modlic)), text(QStringLiteral("N")), text(QStringLiteral("N")),
             text(QStringLiteral("S")), money(valor), money(valor - valor * r.range(0, 12) / 100),
             text(QStringLiteral("S")), day(sent)});
        add("CADLICITACAO", "NLICITACAO, NUMLIC, EMPRESA, PROCLIC, CADLIC, ENVIOU_TCE, DTENVIO_TCE",
            {num(nlicitacao), num(numlic), num(empresa), text(proclic), text(QStringLiteral("S")),
             text(QStringLiteral("S")), day(sent)});
        if (rp)
            add("REGPRECO", "CODIGO, NUMLIC, DTPRAZO, ULTIMA",
                {num(numlic), num(numlic), QDateTime(closed.addYears(1), QTime(0, 0)), text(QStringLiteral("S"))});
        add("QORVA_EVENTO", "CODEVENTO, TIPO, NUMLIC, TIPO_EVENTO, DT_EVENTO",
            {num(++codevento), text(QStringLiteral("L")), num(nlicitacao),
             text(QLatin1String(comp[0] == '3' ? "ENC" : comp[0] == '4' ? "ANO" : comp[0] == '6' ? "EFC" : "REO")),
             day(closed)});
        if (comp[0] != '3' || r.chance(40))
            continue;
        // The contract signed after it, sent with it.
        const QString codigo = pad(800 + i, 4) + QLatin1Char('/') + yy;
        const Cents valcon = valor - valor * r.range(0, 12) / 100;
        const Cents empenhadoAnt = valcon * r.range(20, 60) / 100;
        const Cents empenhado = (valcon - empenhadoAnt) * r.range(0, 80) / 100;
        const Cents liquidadoAnt = empenhadoAnt * r.range(60, 100) / 100;
        const Cents liquidado = empenhado * r.range(0, 100) / 100;
        add("CONTRATOS",
            "CODIGO, CONTRATONUM, ANO, INSTRUMENTO, DATA, VALOR, OBJETO, EMPRESA, ENVIOU_TCE, DTENVIO_TCE, PROCLIC, "
            "VALCON, ADITADO, EMPENHADO, EMPENHADOANT, LIQUIDADO, LIQUIDADOANT, SALDOEMPENHAR, SALDOLIQUIDAR",
            {text(codigo), text(QString::number(800 + i) + QLatin1Char('/') + QString::number(year_ - 1)),
             text(QString::number(year_ - 1)), text(QStringLiteral("C")), day(closed.addDays(3)), money(valcon),
             text(u(objects[r.below(5)])), num(empresa), text(QStringLiteral("S")), day(sent), text(proclic),
             money(valcon), money(0), money(empenhado), money(empenhadoAnt), money(liquidado), money(liquidadoAnt),
             money(valcon - empenhado - empenhadoAnt), money(empenhado + empenhadoAnt - liquidado - liquidadoAnt)});
        add("QORVA_EVENTO", "CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, DT_EVENTO",
            {num(++codevento), text(QStringLiteral("C")), text(codigo), text(QStringLiteral("CON")), day(closed.addDays(3))});
    }
}

// The items of the LicitaCon procurements as the lote and item files read
// them: products with their units, estimated quantities and values, lote
// descriptions, the bidding session with its bidders, the award status
// per item, per lote or for the whole procurement, and the final prices.
void YearBuilder::licitaconLotesAndItems()
{
    Prng r = rng_.fork(47);
    static const struct {
        const char *cadpro, *disc, *unid, *tipo;
    } products[] = {{"10.001", "ARROZ BRANCO TIPO 1 PACOTE 5 KG", "PCT", "M"},
                    {"10.002", "FEIJÃO PRETO TIPO 1", "KG", "M"},
                    {"20.001", "PAPEL A4 75 G/M2", "RESMA", "M"},
                    {"20.002", "CANETA ESFEROGRÁFICA AZUL", "CX", "M"},
                    {"30.001", "ÓLEO DIESEL S10", "LT", "M"},
                    {"40.001", "SERVIÇO DE COLETA DE RESÍDUOS", "SV", "S"},
                    {"50.001", "CONCRETO BETUMINOSO USINADO A QUENTE", "TON", "M"},
                    {"50.002", "MÃO DE OBRA DE PAVIMENTAÇÃO", "HR", "S"}};
    for (const auto &p : products)
        add("CADEST", "CADPRO, DISC1, UNID1, TIPOPRO",
            {text(QString::fromLatin1(p.cadpro)), text(u(p.disc)), text(QString::fromLatin1(p.unid)),
             text(QString::fromLatin1(p.tipo))});

    std::map<int, Cents> totals;                 // numlic -> estimated total
    std::map<std::pair<int, int>, Cents> byItem; // (numlic, item) -> estimated total
    std::map<std::pair<int, int>, qint64> quantity;
    std::set<int> lotes;
    for (const PurchaseItem &it : purchase_.items) {
        const auto &p = products[it.works ? 6 + r.below(2) : r.below(6)];
        const qint64 quant = r.range(1, 500);
        const Cents unit = r.range(150, it.works ? 900000 : 20000);
        const Cents total = quant * unit;
        totals[it.numlic] += total;
        byItem[{it.numlic, it.item}] = total;
        quantity[{it.numlic, it.item}] = quant;
        add("CADPROLIC", "NUMLIC, ITEM, LOTELIC, CADPRO, QUAN1, VAMED1, VATOMED1, PERC_BDI, PERC_ENCSOC",
            {num(it.numlic), num(it.item), it.inLote ? text(QStringLiteral("1")) : kNull,
             text(QString::fromLatin1(p.cadpro)), Decimal::deInteiro(quant), money(unit), money(total),
             it.works ? money(r.range(1800, 2800)) : kNull, it.works ? money(r.range(6000, 9000)) : kNull});
        add("CADPROLIC_DETALHE", "NUMLIC, ITEM_CADPROLIC", {num(it.numlic), num(it.item)});
        if (it.inLote && lotes.insert(it.numlic).second)
            add("CADLOTELIC", "NUMLIC, LOTELIC, DESCR",
                {num(it.numlic), text(QStringLiteral("1")), text(u("LOTE ÚNICO - ") + u(p.disc))});
    }
    // One session per procurement; a global one has one status row (by
    // lote when every item is in the lote), the others one per item.
    std::set<int> seen, bidders, outsideLote, globalPurchase;
    for (const PurchaseItem &it : purchase_.items) {
        if (!it.inLote)
            outsideLote.insert(it.numlic);
        if (it.global)
            globalPurchase.insert(it.numlic);
    }
    for (const PurchaseItem &it : purchase_.items) {
        if (seen.insert(it.numlic).second)
            add("CADLIC_SESSAO", "NUMLIC, SESSAO", {num(it.numlic), num(1)});
        if (!it.global)
            add("CADPRO_STATUS", "NUMLIC, SESSAO, ITEMP, ITEM, ADJUDICADO",
                {num(it.numlic), num(1), num(it.item), num(it.item), text(QStringLiteral("S"))});
        else if (it.item == 1) {
            const bool allInLote = !outsideLote.count(it.numlic);
            add("CADPRO_STATUS", "NUMLIC, SESSAO, ITEMP, LOTELIC, ADJUDICADO",
                {num(it.numlic), num(1), num(1), allInLote ? text(QStringLiteral("1")) : kNull,
                 text(QStringLiteral("S"))});
        }
    }
    // Final prices: a discount on the estimate, the whole estimate for a global status row.
    for (const PurchaseFinal &f : purchase_.finals) {
        const bool global = globalPurchase.count(f.numlic) > 0;
        const Cents estimate = global ? totals[f.numlic] : byItem[{f.numlic, f.itemp}];
        const Cents offer = estimate - estimate * r.range(f.subem == 1 ? 2 : 0, f.subem == 1 ? 15 : 5) / 100;
        add("CADPRO_FINAL", "NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF",
            {num(f.numlic), num(1), num(f.codif), num(f.itemp), num(f.subem), money(offer)});
        // The bid before the last round of offers.
        const Cents bid = offer + offer * r.range(0, 8) / 100;
        add("CADPRO_PROPOSTA", "NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM",
            {num(f.numlic), num(1), num(f.codif), num(f.itemp),
             money(global ? bid : (bid + quantity[{f.numlic, f.itemp}] / 2) / quantity[{f.numlic, f.itemp}]),
             money(bid), num(f.subem)});
        if (bidders.insert(f.numlic * 100000 + f.codif).second) {
            add("PROLIC", "NUMLIC, CODIF", {num(f.numlic), num(f.codif)});
            add("PROLICS", "NUMLIC, SESSAO, CODIF, STATUS, HABILITADO",
                {num(f.numlic), num(1), num(f.codif), text(QStringLiteral("A")), text(QStringLiteral("S"))});
        }
    }
}

// Contracts signed from the LicitaCon procurements judged with lotes, not
// yet sent, with their signing event and the items imported from the
// procurement, as the contract lote and item files read them.
void YearBuilder::licitaconContractItems()
{
    Prng r = rng_.fork(83);
    const QString yy = pad(year_ % 100, 2);
    int codevento = separado(8800000), k = 0;
    std::map<int, std::vector<PurchaseItem>> byProcurement;
    for (const PurchaseItem &it : purchase_.items)
        byProcurement[it.numlic].push_back(it);
    for (const auto &[numlic, items] : byProcurement) {
        const bool temLote = std::any_of(items.begin(), items.end(), [](const PurchaseItem &it) { return it.inLote; });
        // A large municipality also signs contracts from procurements judged by item.
        const bool assina = size_ == Tamanho::Grande ? temLote || r.chance(12) : temLote && r.chance(60);
        if (!assina)
            continue;
        ++k;
        const QString codigo = QLatin1Char('9') + pad(k, 3) + QLatin1Char('/') + yy;
        const QDate assinatura = randomDate(r, year_, static_cast<int>(r.range(1, 10)));
        Cents valcon = 0;
        for (const PurchaseItem &it : items) {
            const qint64 quant = r.range(1, 300);
            const Cents unit = r.range(150, it.works ? 900000 : 20000);
            valcon += quant * unit;
            add("CONTRATOSITEMLICIT", "CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL, PERC_BDI, PERC_ENCSOC",
                {text(codigo), num(it.item), it.inLote ? text(QStringLiteral("1")) : kNull, Decimal::deInteiro(quant),
                 money(unit), money(quant * unit), it.works ? money(r.range(1800, 2800)) : kNull,
                 it.works ? money(r.range(6000, 9000)) : kNull});
        }
        // The procurement's register row and entity follow its number (see licitaconProcurements).
        const int i = numlic - licBase_;
        add("CONTRATOS", "CODIGO, CONTRATONUM, ANO, INSTRUMENTO, DATA, VALOR, EMPRESA, VALCON, NUMLIC, VIGENI, DTASSI",
            {text(codigo), text(QString::number(900 + k)), text(QString::number(year_)), text(QStringLiteral("C")),
             day(assinatura), money(valcon), num(i % 6 == 0 ? 2 : 1), money(valcon), num(nlicBase_ + i),
             day(assinatura.addDays(r.range(0, 10))), day(assinatura)});
        add("QORVA_EVENTO", "CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO",
            {num(++codevento), text(QStringLiteral("C")), text(codigo), text(QStringLiteral("CTR")),
             text(QStringLiteral("CON")), day(assinatura), num(1)});
    }
}

// The persons file's supplements: the cities with their IBGE codes, the
// members of the two LicitaCon commissions (each also a supplier row with
// its address, as the persons file reads it), and the contact details of
// the winners.
void YearBuilder::licitaconPersonsAndCommissions()
{
    Prng r = rng_.fork(71);
    static const struct {
        const char *codigo, *nome;
    } cities[] = {{"4314902", "PORTO ALEGRE"}, {"4305108", "CAXIAS DO SUL"}, {"4313508", "OSÓRIO"},
                  {"4304606", "CANOAS"},       {"4314407", "PELOTAS"},       {"4399901", "SÃO JOÃO DO SUL"}};
    for (const auto &c : cities)
        add("TABMUNICIPIO", "CODIGO, NOMECIDADE, UF, COCEP",
            {text(QLatin1String(c.codigo)), text(u(c.nome)), text(QStringLiteral("RS")),
             text(QStringLiteral("95000-000"))});

    struct Member {
        int codcomiss;
        const char *cargo;
        const char *cargoTp;
        const char *cargoEntidade;
    };
    static const Member members[] = {
        {501, "Presidente", "Servidor Efetivo", "AGENTE ADMINISTRATIVO"},
        {501, "Secretario", "Servidor Efetivo", "OFICIAL ADMINISTRATIVO"},
        {501, "Membro", "Cargo Comissão", "DIRETOR DE COMPRAS"},
        {501, "Suplente", "Emprego Temporário", "AUXILIAR ADMINISTRATIVO"},
        {502, "Pregoeiro", "Servidor Efetivo", "TÉCNICO EM CONTABILIDADE"},
        {502, "Equipe de Apoio", "Servidor Efetivo", "AGENTE ADMINISTRATIVO"},
        {502, "Equipe de Apoio", nullptr, "ESTAGIÁRIO"}, // post kind not typed, but in the demo: a finding
    };
    int codigo = 0;
    for (const Member &m : members) {
        const int codif = separado(80100) + 1 + codigo;
        const QString cpf = makeCpf(r);
        const QString name = personName(r);
        add("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CEPCI, AUDESP_NUMERO, ESTRANGEIRO, ENDER, BAIRRO, CEP, TELEF, EMAIL",
            {num(codif), text(name.left(80)), text(cpf), text(QStringLiteral("02")), text(QStringLiteral("RS")),
             text(u("SÃO JOÃO DO SUL")), text(QString(cpf).remove(QLatin1Char('.')).remove(QLatin1Char('-'))),
             text(QStringLiteral("N")),
             text(u(r.pick(ref::streets())) + QStringLiteral(", ") + QString::number(r.range(10, 2500))),
             text(QStringLiteral("CENTRO")), text(QStringLiteral("95") + pad(r.below(1000), 3) + QStringLiteral("-000")),
             text(QStringLiteral("(54) 9") + pad(r.below(10000), 4) + QLatin1Char('-') + pad(r.below(10000), 4)),
             text(QStringLiteral("comissao%1@prefeitura.rs.gov.br").arg(codif))});
        add("MEMBROS", "CODCOMISS, CPF, CODIGO, NOME, CARGO, CARGOTP, CARGO_ENTIDADE",
            {num(m.codcomiss), text(cpf), num(++codigo), text(name.left(80)), text(QLatin1String(m.cargo)),
             m.cargoTp ? text(u(m.cargoTp)) : size_ == Tamanho::Demonstracao ? text(QStringLiteral("Outra")) : kNull,
             text(u(m.cargoEntidade))});
    }
}

// The commissions' appointment acts as attached documents, written once
// the rows exist (documents are blobs, which the batch inserter does not
// bind), with the terms of office and the winners' contact details.
void YearBuilder::commissionDocuments()
{
    db::Conexao db;
    db.abre(path_);
    for (int c : {501, 502}) {
        const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n") +
                               QStringLiteral("PORTARIA %1/%2\n").arg(c - 486).arg(year_).toLatin1() +
                               QByteArrayLiteral("%%EOF\n");
        db.executa({QStringLiteral("UPDATE COMISSAO SET DT_INI_PI = ?, DT_FIM_PI = ?, TPARQDIGITAL = 'pdf', "
                                   "ARQDIGITAL = ? WHERE CODCOMISS = ?"),
                    {day(QDate(year_, 1, 2)), day(QDate(year_, 12, 31)), pdf, num(c)}});
    }
    // The winners and the managing body (licitaconProcurements), numbered from 1001 in their addresses.
    const int primeiro = separado(80000) + 1;
    db.executa({QStringLiteral("UPDATE DESFOR SET EMAIL = 'licitacoes@' || CODIF || '.com.br', BAIRRO = 'CENTRO', "
                               "ENDER = 'AVENIDA BRASIL, ' || (CODIF - CAST(? AS INTEGER) + 1001), COMPL = 'SALA 2' "
                               "WHERE CODIF BETWEEN ? AND ?"),
                {num(primeiro), num(primeiro), num(primeiro + 9)}});
}

// The documents of the procurement events that carry a document type (a
// publication vehicle, a title and a small attached file each) and the
// bidders' company size and the items' expense element. Pure SQL
// over the rows already written, so no data drawn before changes.
void YearBuilder::procurementEventDocuments()
{
    db::Conexao db;
    db.abre(path_);
    db.executa(QStringLiteral(
        "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TITULO, TPARQDIGITAL) "
        "SELECT e.CODEVENTO, e.CODEVENTO, CASE WHEN MOD(e.CODEVENTO, 3) = 0 THEN 'SIT' ELSE 'DOE' END, "
        "e.TIPO_DOCUMENTO || ' ' || e.SQ_EVENTO, 'pdf' FROM QORVA_EVENTO e "
        "WHERE e.TIPO = 'L' AND e.TIPO_DOCUMENTO IS NOT NULL AND e.TIPO_DOCUMENTO <> '' "
        "AND NOT EXISTS (SELECT 1 FROM QORVA_DOCUMENTO d WHERE d.CODDOCUMENTO = e.CODEVENTO "
        "OR d.CODEVENTO = e.CODEVENTO)"));
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n"
                                             "%%EOF\n");
    db.executa({QStringLiteral("UPDATE QORVA_DOCUMENTO SET ARQDIGITAL = ? WHERE ARQDIGITAL IS NULL AND "
                               "TPARQDIGITAL = 'pdf' AND CODEVENTO IN (SELECT e.CODEVENTO FROM QORVA_EVENTO e "
                               "WHERE e.TIPO = 'L')"),
                {pdf}});
    // The bidders' company size and preference claim.
    db.executa(QStringLiteral(
        "UPDATE PROLICS SET INABILITADO = 'N', "
        "TIPO_EMPRESA = CASE MOD(CODIF, 3) WHEN 0 THEN 'ME' WHEN 1 THEN 'EPP' ELSE NULL END, "
        "USA_PREFERENCIA = CASE WHEN MOD(CODIF, 2) = 0 THEN 'S' ELSE 'N' END"));
    // Items are classified under a budget line of their entity and its element.
    db.executa(QStringLiteral("UPDATE CADPROLIC i SET FICHA = (SELECT FIRST 1 d.FICHA FROM DESDIS d "
                              "INNER JOIN CADLIC l ON l.EMPRESA = d.EMPRESA WHERE l.NUMLIC = i.NUMLIC "
                              "AND d.CATEGORIA IS NOT NULL ORDER BY MOD(d.FICHA + i.NUMLIC + i.ITEM, 7), d.FICHA) "
                              "WHERE i.FICHA IS NULL"));
    db.executa(QStringLiteral("UPDATE CADPROLIC i SET ELEMENTO = (SELECT d.ELEMENTO FROM DESDIS d "
                              "WHERE d.FICHA = i.FICHA) WHERE i.ELEMENTO IS NULL"));
}

// A large municipality's attached documents are scanned publications of
// some 8 to 128 KB, not the few bytes the smaller sizes carry. A file
// per size class keeps the database's build short; the filler is drawn
// apart from the municipality's numbers, so no data changes.
void YearBuilder::documentSizes()
{
    db::Conexao db;
    db.abre(path_);
    std::uint64_t x = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(year_);
    for (int k = 0; k < 16; ++k) {
        QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n"
                                           "2 0 obj << /Length ") +
                         QByteArray::number((k + 1) * 8192) + QByteArrayLiteral(" >> stream\n");
        const qsizetype fim = pdf.size() + (k + 1) * 8192;
        while (pdf.size() < fim) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            pdf.append(static_cast<char>(x >> 56));
        }
        pdf += QByteArrayLiteral("\nendstream endobj\n%%EOF\n");
        db.executa({QStringLiteral("UPDATE QORVA_DOCUMENTO SET ARQDIGITAL = ? WHERE ARQDIGITAL IS NOT NULL "
                                   "AND MOD(CODDOCUMENTO, 16) = ?"),
                    {pdf, num(k)}});
    }
}

// Amendments and apostilles of the contracts signed after a procurement,
// each with its contract event of the same term and date: a renewal with
// a new value, an addition or a readjustment, by the signature's day.
// Pure SQL over the rows already written, so no data drawn before changes.
void YearBuilder::licitaconContractChanges()
{
    db::Conexao db;
    db.abre(path_);
    const QString elegivel = QStringLiteral(
        "FROM CONTRATOS c WHERE c.NUMLIC IS NOT NULL AND c.DTASSI IS NOT NULL AND c.VALCON IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO d WHERE d.CONTRATO = c.CODIGO) "
        "AND NOT EXISTS (SELECT 1 FROM CONTRATOSAPOSTILAMENTO d WHERE d.CONTRATO = c.CODIGO)");
    db.executa(QStringLiteral(
        "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAABERTURA, DATAENCERRAMENTO, TIPO_TCE, "
        "TIPOHIST, VALOR) SELECT c.CODIGO, '1/' || EXTRACT(YEAR FROM c.DTASSI), c.DTASSI + 180, c.DTASSI + 180, "
        "c.DTASSI + 545, '13', 'RENOVACAO POR MAIS DOZE MESES', CAST(c.VALCON * 1.05 AS NUMERIC(15,2)) ") + elegivel);
    db.executa(QStringLiteral(
        "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAABERTURA, DATAENCERRAMENTO, TIPO_TCE, "
        "TIPOHIST, VALOR) SELECT c.CODIGO, '2/' || EXTRACT(YEAR FROM c.DTASSI), c.DTASSI + 60, c.DTASSI + 60, "
        "c.VIGENF, CASE WHEN MOD(EXTRACT(DAY FROM c.DTASSI), 3) = 0 THEN '16' ELSE '1' END, "
        "'ACRESCIMO QUANTITATIVO', CAST(CASE WHEN MOD(EXTRACT(DAY FROM c.DTASSI), 3) = 0 THEN -0.08 ELSE 0.1 END "
        "* c.VALCON AS NUMERIC(15,2)) FROM CONTRATOS c WHERE c.CODIGO IN (SELECT d.CONTRATO FROM "
        "CONTRATOSADITAMENTO d WHERE d.TIPO_TCE = '13') AND MOD(EXTRACT(DAY FROM c.DTASSI), 2) = 0 "
        "AND NOT EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO d WHERE d.CONTRATO = c.CODIGO AND d.TIPO_TCE <> '13')"));
    db.executa(QStringLiteral(
        "INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, TIPO_APOSTILA, DESCRICAO, "
        "VALOR) SELECT c.CODIGO, '1/' || EXTRACT(YEAR FROM c.DTASSI), c.DTASSI + 90, c.VIGENF, '14', "
        "'REAJUSTE PELO IPCA DO PERIODO', CAST(c.VALCON * 0.03 AS NUMERIC(15,2)) FROM CONTRATOS c "
        "WHERE c.CODIGO IN (SELECT d.CONTRATO FROM CONTRATOSADITAMENTO d WHERE d.TIPO_TCE = '13') "
        "AND MOD(EXTRACT(DAY FROM c.DTASSI), 2) = 1 "
        "AND NOT EXISTS (SELECT 1 FROM CONTRATOSAPOSTILAMENTO d WHERE d.CONTRATO = c.CODIGO)"));
    // One event per change not yet evented, numbered after the last event.
    for (const char *reg : {"CONTRATOSADITAMENTO", "CONTRATOSAPOSTILAMENTO"}) {
        const bool aditamento = QLatin1String(reg) == QLatin1String("CONTRATOSADITAMENTO");
        const auto m = db.consulta(QStringLiteral("SELECT COALESCE(MAX(CODEVENTO), 0) FROM QORVA_EVENTO"));
        db.executa({QStringLiteral(
                        "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, "
                        "SQ_EVENTO, TERMO, DTLAN) SELECT CAST(? AS INTEGER) + ROW_NUMBER() OVER (ORDER BY r.CONTRATO, r.DTLAN), 'C', "
                        "r.CONTRATO, '%2', '%2', r.DTLAN, COALESCE((SELECT MAX(x.SQ_EVENTO) FROM QORVA_EVENTO x "
                        "WHERE x.TIPO = 'C' AND x.CONTRATO = r.CONTRATO), 0) + "
                        "ROW_NUMBER() OVER (PARTITION BY r.CONTRATO ORDER BY r.DTLAN), r.TERMO, r.DTLAN FROM %1 r "
                        "WHERE NOT EXISTS (SELECT 1 FROM QORVA_EVENTO x WHERE x.TIPO = 'C' AND "
                        "x.CONTRATO = r.CONTRATO AND x.TERMO = r.TERMO AND x.DTLAN = r.DTLAN)")
                       .arg(QLatin1String(reg), aditamento ? QStringLiteral("TAD") : QStringLiteral("APO")),
                    {m.front().inteiro(0)}});
    }
}

// What the contract files read of the contracts signed after a
// procurement: the agreed end of validity, the full object, the kind,
// the supplier (the procurement's first winner, else its first bidder,
// else the first company registered), the process code, a
// guarantee on every other contract, a budget line, a responsible person
// and the published extract with its document. Pure SQL over the rows
// already written, so no data drawn before changes.
void YearBuilder::licitaconContracts()
{
    db::Conexao db;
    db.abre(path_);
    const QString contratos = QStringLiteral("c.NUMLIC IS NOT NULL AND c.DTASSI IS NOT NULL");
    db.executa(QStringLiteral(
        "UPDATE CONTRATOS c SET c.VIGENF = COALESCE(c.VIGENF, DATEADD(364 DAY TO c.VIGENI)), "
        "c.OBJETO_COMPLETO = COALESCE(c.OBJETO_COMPLETO, 'FORNECIMENTO CONFORME A LICITAÇÃO ' || c.NUMLIC || "
        "ASCII_CHAR(13) || ASCII_CHAR(10) || 'E O TERMO DE REFERÊNCIA'), "
        "c.TIPO_CONTRATO = COALESCE(c.TIPO_CONTRATO, 'P'), "
        "c.GARANT = CASE WHEN MOD(EXTRACT(DAY FROM c.DTASSI), 2) = 0 THEN 'CAUÇÃO EM DINHEIRO' END, "
        "c.PROCLIC = COALESCE(c.PROCLIC, (SELECT l.PROCLIC FROM CADLICITACAO l WHERE l.NLICITACAO = c.NUMLIC)), "
        "c.CODIF = COALESCE(c.CODIF, (SELECT FIRST 1 f.CODIF FROM CADPRO_FINAL f INNER JOIN CADLICITACAO l ON "
        "l.NUMLIC = f.NUMLIC WHERE l.NLICITACAO = c.NUMLIC ORDER BY f.SUBEM DESC, f.CODIF), (SELECT FIRST 1 "
        "f.CODIF FROM DESFOR f WHERE f.CODTIP = '01' AND f.AUDESP_NUMERO IS NOT NULL ORDER BY f.CODIF)) WHERE ") + contratos);
    db.executa(QStringLiteral(
        "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA) SELECT c.CODIGO, (SELECT FIRST 1 d.FICHA FROM DESDIS d "
        "WHERE d.EMPRESA = c.EMPRESA AND d.CATEGORIA = '3' AND d.PROJATIV IS NOT NULL ORDER BY d.FICHA) "
        "FROM CONTRATOS c WHERE ") + contratos + QStringLiteral(
        " AND EXISTS (SELECT 1 FROM DESDIS d WHERE d.EMPRESA = c.EMPRESA AND d.CATEGORIA = '3' AND "
        "d.PROJATIV IS NOT NULL) AND NOT EXISTS (SELECT 1 FROM CONTRATOS_DOTACAO x WHERE x.CONTRATO = c.CODIGO)"));
    db.executa(QStringLiteral(
        "INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO) SELECT c.CODIGO, (SELECT FIRST 1 f.CODIF FROM "
        "DESFOR f WHERE f.CODTIP = '02' AND f.AUDESP_NUMERO IS NOT NULL ORDER BY f.CODIF), 'F' FROM CONTRATOS c "
        "WHERE ") + contratos + QStringLiteral(
        " AND EXISTS (SELECT 1 FROM DESFOR f WHERE f.CODTIP = '02' AND f.AUDESP_NUMERO IS NOT NULL) "
        "AND NOT EXISTS (SELECT 1 FROM CONTRATOS_RESPONSAVEL x WHERE x.NUMERO = c.CODIGO)"));
    const auto m = db.consulta(QStringLiteral("SELECT COALESCE(MAX(CODEVENTO), 0) FROM QORVA_EVENTO"));
    db.executa({QStringLiteral(
                    "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, "
                    "SQ_EVENTO) SELECT CAST(? AS INTEGER) + ROW_NUMBER() OVER (ORDER BY c.CODIGO), 'C', c.CODIGO, "
                    "'PUC', 'PUC', DATEADD(3 DAY TO c.DTASSI), COALESCE((SELECT MAX(x.SQ_EVENTO) FROM "
                    "QORVA_EVENTO x WHERE x.TIPO = 'C' AND x.CONTRATO = c.CODIGO), 0) + 1 FROM CONTRATOS c WHERE ") +
                   contratos + QStringLiteral(
                    " AND NOT EXISTS (SELECT 1 FROM QORVA_EVENTO x WHERE x.TIPO = 'C' AND x.CONTRATO = c.CODIGO "
                    "AND x.TIPO_EVENTO = 'PUC')"),
                {m.front().inteiro(0)}});
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n"
                                             "EXTRATO DO CONTRATO\n%%EOF\n");
    db.executa({QStringLiteral(
                    "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TITULO, TPARQDIGITAL, ARQDIGITAL) "
                    "SELECT e.CODEVENTO, e.CODEVENTO, 'DOE', 'EXTRATO DO CONTRATO ' || e.CONTRATO, 'pdf', ? "
                    "FROM QORVA_EVENTO e WHERE e.TIPO = 'C' AND e.TIPO_EVENTO = 'PUC' AND NOT EXISTS (SELECT 1 "
                    "FROM QORVA_DOCUMENTO d WHERE d.CODDOCUMENTO = e.CODEVENTO OR d.CODEVENTO = e.CODEVENTO)"),
                {pdf}});
}

} // namespace qorva::datagen::detail
