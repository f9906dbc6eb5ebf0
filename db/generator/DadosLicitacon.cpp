// LicitaCon: procurements, their lots, items, bidders, commissions, documents,
// contracts and contract changes.

#include "ConstrutorAno.h"

namespace qorva::datagen::detail {

// Procurements as the LicitaCon export reads them: modality, object,
// criterion, dates, amounts, legal basis, commissions, items with and
// without lote, winners with their court document numbers, and events
// with documents (some closing). Kept apart from the procurements drawn
// before (numbers from 5001) and written last, so that the data drawn
// before stays as it was.
void ConstrutorAno::licitacoesLicitacon()
{
    // The draws below come from one sequence, and inside a braced value list they run left to
    // right. Adding, dropping or moving a draw, even by reordering two columns of an insert,
    // therefore changes the rows written after it.
    Sorteador r = sorteador_.deriva(43);
    // Keeps the digit characters in their order and drops the punctuation: "12.345/0001-90"
    // becomes "12345000190", and a text without digits becomes empty. The supplier rows store the
    // document number both ways, as generated in INSMF and stripped in AUDESP_NUMERO.
    auto soDigitos = [](const QString &s) {
        QString d;
        for (QChar c : s)
            if (c.isDigit())
                d += c;
        return d;
    };
    // A large municipality runs some three thousand procurements a year.
    const int n = (tamanho_ == Tamanho::Pequeno ? 6 : tamanho_ == Tamanho::Demonstracao ? 30 : 3000 * escalaLicitacoes_) * escala_;
    // Two-digit year for the process number, so 2021 gives "21". The sent procurements of
    // itensEnviadosEUnidadesLicitacon take theirs from the year before, which keeps the two sets
    // of process numbers apart.
    const QString yy = QString::number(ano_).right(2);

    // Winners and the managing body of a price registration, with their court document number.
    static const char *firmas[] = {"DISTRIBUIDORA %1 DE ALIMENTOS LTDA", "CONSTRUTORA %1 S.A.",
                                  "%1 COMÉRCIO DE MATERIAIS ESCOLARES LTDA", "%1 ENGENHARIA LTDA",
                                  "PANIFICADORA %1 ME", "%1 SERVIÇOS DE LIMPEZA EIRELI"};
    // Supplier codes that both winners and losing bidders are drawn from further down. The loop
    // has to fill the list before the first judged procurement, because the draw uses its size as
    // the bound.
    std::vector<int> vencedores;
    for (int i = 0; i < 6; ++i) {
        // The six firms take the codes base + 1 to base + 6 and the managing body takes base + 10.
        // documentosComissao later updates the whole range base + 1 to base + 10 by number, so a
        // change to these offsets has to be made there too.
        const int codif = separado(80000) + 1 + i;
        const QString doc = geraCnpj(r);
        QString nome = u(firmas[i]);
        // The surname goes in after the conversion by u(), so the placeholder is looked for in the
        // converted text. The finished name is cut to 80 characters when it is inserted.
        nome.replace(QStringLiteral("%1"), u(r.escolhe(ref::sobrenomes())));
        insere("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CEPCI, AUDESP_NUMERO, ESTRANGEIRO",
            {comoInteiro(codif), comoTexto(nome.left(80)), comoTexto(doc), comoTexto(QStringLiteral("01")), comoTexto(QStringLiteral("RS")),
             comoTexto(u("PORTO ALEGRE")), comoTexto(soDigitos(doc)), comoTexto(QStringLiteral("N"))});
        vencedores.push_back(codif);
    }
    // Named as the managing body in the CADLIC rows of the price registration adhesions. It is not
    // added to vencedores, so it neither bids nor wins.
    const int orgaoGestor = separado(80000) + 10;
    const QString documentoGestor = geraCnpj(r);
    insere("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CEPCI, AUDESP_NUMERO",
        {comoInteiro(orgaoGestor), comoTexto(u("CONSÓRCIO INTERMUNICIPAL DE SAÚDE DO LITORAL NORTE")), comoTexto(documentoGestor),
         comoTexto(QStringLiteral("01")), comoTexto(QStringLiteral("RS")), comoTexto(u("OSÓRIO")), comoTexto(soDigitos(documentoGestor))});

    // The permanent commission and the auctioneer's team.
    insere("COMISSAO", "CODCOMISS, DATA, PORTARIA, TIPO",
        {comoInteiro(501), comoData(QDate(ano_, 1, 2)), comoTexto(QStringLiteral("15/") + QString::number(ano_)), comoTexto(QStringLiteral("P"))});
    // The codes 501 and 502 are written out again in the LICITCOMISS rows below, in the members
    // table of pessoasEComissoesLicitacon and in documentosComissao. The act numbers 15 and 16 are
    // recomputed there from the codes, so the four places have to change together.
    insere("COMISSAO", "CODCOMISS, DATA, PORTARIA, TIPO",
        {comoInteiro(502), comoData(QDate(ano_, 1, 2)), comoTexto(QStringLiteral("16/") + QString::number(ano_)), comoTexto(QStringLiteral("G"))});

    // One kind of procurement to draw from. The type code steers most of the branches below, and
    // the criterion's text decides whether the whole procurement is judged at one price.
    struct Tipo {
        int especie;
        const char *criterio; // null: none typed
        // Allows a works contract but does not force it: the loop turns such a kind into works in
        // 70 of 100 cases and treats the rest as ordinary purchases.
        bool deObra;
    };
    // Entries are drawn with equal chance, so repetition is the weighting: type 8 stands in three
    // of the fourteen entries and type 10 in two. The word GLOBAL inside a criterion is searched
    // for below, so rewording a criterion can change how its items are grouped and priced.
    static const Tipo tipos[] = {
        {8, "MENOR PRECO UNITARIO", false}, {8, "MENOR PRECO GLOBAL", false}, {8, "MAIOR DESCONTO", false},
        {9, "MENOR PRECO UNITARIO", false}, {10, nullptr, false}, {10, nullptr, false}, {11, nullptr, false},
        {2, "MENOR PRECO GLOBAL", true}, {4, "MENOR PRECO GLOBAL", false}, {1, "TECNICA E PRECO", false},
        {13, nullptr, false}, {5, nullptr, false}, {12, "MENOR PRECO GLOBAL", true}, {15, "MENOR PRECO UNITARIO", true}};
    // The draws from this list and from the works list below use the literal bounds 6 and 3. A new
    // entry is not reached until the bound is raised, and removing one without lowering the bound
    // would read past the end.
    static const char *objetos[] = {
        "AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
        "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA AS SECRETARIAS MUNICIPAIS",
        "CONTRATAÇÃO DE EMPRESA PARA COLETA E TRANSPORTE DE RESÍDUOS SÓLIDOS",
        "AQUISIÇÃO DE MEDICAMENTOS PARA A FARMÁCIA BÁSICA MUNICIPAL",
        "LOCAÇÃO DE MÁQUINAS PARA A MANUTENÇÃO DE ESTRADAS VICINAIS",
        "AQUISIÇÃO DE COMBUSTÍVEIS PARA A FROTA MUNICIPAL"};
    static const char *objetosObra[] = {"PAVIMENTAÇÃO ASFÁLTICA DA RUA DOS AÇORIANOS",
                                  "CONSTRUÇÃO DA ESCOLA MUNICIPAL DE EDUCAÇÃO INFANTIL",
                                  "REFORMA E AMPLIAÇÃO DA UNIDADE BÁSICA DE SAÚDE"};
    // Legal bases for type 10, drawn with the literal bound 3. Type 11 has a single fixed text and
    // type 5 another, so those two take no draw for it.
    static const char *basesDiretas[] = {"A24II(Art. 24, inc. II, da Lei nº 8.666/93)",
                                        "A24I(Art. 24, inc. I, da Lei nº 8.666/93)",
                                        "A24IV(Art. 24, inc. IV, da Lei nº 8.666/93)"};
    // Incremented before use, so the first event gets base + 1. The other two counters start from
    // 7900000 and 8800000. A procurement here writes at most three events, so 900000 numbers up to
    // the next base are enough for 300000 procurements.
    int codevento = separado(7000000);
    // The index i ties the rows together: licBase_ + i is the procurement's own number and
    // nlicBase_ + i the number of its register row. itensContratoLicitacon subtracts licBase_ to
    // get i back, so the numbering must stay contiguous from 1.
    for (int i = 1; i <= n; ++i) {
        const Tipo &k = tipos[r.abaixoDe(static_cast<std::int64_t>(std::size(tipos)))];
        const int numlic = licBase_ + i;
        // Procurements 6, 12, 18 and so on belong to entity 2, the others to entity 1.
        // itensContratoLicitacon repeats this same test on i to give a contract the entity of its
        // procurement, so both must change together.
        const int empresa = i % 6 == 0 ? 2 : 1;
        const QString proclic = preenche(i, 6) + QLatin1Char('/') + yy;
        // The chance is drawn only when the kind allows works, so changing deObra in the table
        // also shifts the later draws.
        const bool obra = k.deObra && r.chance(70);
        // Stopping at October leaves room for the steps that follow. A procurement of 31 October
        // opens by 20 November at the latest, is awarded by 2 December and confirmed by 7
        // December, still inside the year.
        const QDate datae = dataSorteada(r, ano_, static_cast<int>(r.entre(1, 10)));
        const QDateTime abertura(datae.addDays(r.entre(8, 20)), QTime(9, 0));
        // One in five is still open, and the lote and item files then send
        // its items without a winner, a finding of theirs; the demo's
        // procurements of the year are all judged.
        const bool adjudicada = r.chance(80) || tamanho_ == Tamanho::Demonstracao;
        // The award and confirmation dates are drawn for open procurements as well, and so is the
        // confirmed value. The same draws are thus taken whatever the outcome, and the open ones
        // simply store null in those columns.
        const QDate adj = abertura.date().addDays(r.entre(3, 12));
        const QDate hom = adj.addDays(r.entre(1, 5));
        const Centavos valor = r.entre(800000, obra ? 90000000 : 20000000);
        // Whole-number arithmetic in cents: a discount of 0 to 15 percent, with its fraction of a
        // cent dropped. An estimate of 1000000 (10,000.00) at 7 percent loses 70000 and is
        // confirmed at 930000.
        const Centavos homologado = valor - valor * r.entre(0, 15) / 100;
        QString base;
        if (k.especie == 10 || k.especie == 11)
            base = k.especie == 10 ? u(basesDiretas[r.abaixoDe(3)]) : u("A25I(Art. 25, \"inc. I\", da Lei nº 8.666/93)");
        else if (k.especie == 5)
            base = u("Chamada Publica - Lei Federal 11.947/2009");
        // Type 13 is the adhesion to another body's price registration. The flag sets
        // REGISTROPRECO, fills the ORGAO_CARONA columns, which stay null for the other kinds, and
        // leaves the procurement without a commission.
        const bool rpo = k.especie == 13;
        // Stays empty for anything but works. Type 12 has one fixed regime, while the other works
        // take one of two by an even draw.
        QString execucao;
        if (obra)
            execucao = k.especie == 12 ? u("C - Contratação integrada")
                                       : u(r.chance(50) ? "G - Empreitada por preço global" : "U - Empreitada por preço unitário");
        const char *micro[] = {"0", "1", "2"};
        // Values are matched to columns by position, so a new column needs its value at the same
        // place in both lists. COMP is "3" for a judged procurement and "1" for an open one, in
        // step with DTADJ, DTHOM and VALOR1, which are null while it is open.
        insere("CADLIC",
            "NUMLIC, NUMPRO, ANO, REGISTROPRECO, OBJETO, EMPRESA, PROCLIC, DISCR, DISCR7, DATAE, DTREAL, VALOR, "
            "VALOR1, ESPECIETCE, ESPECIETCE_NRO, OBRA, DTENV, DTADJ, DTHOM, MICROEMPRESA, ARTIGO_INCISO, "
            "EXECUCAO_OBRA, GARANTIA_PERC_VALOR_TCE, ORCAMENTO_SIGILOSO, MULT_ENTIDADE, CODIF_ORGAO_CARONA, "
            "PROCLIC_ORGAO_CARONA, ANO_ORGAO_CARONA, CONTROLE_ATA_ORGAO_CARONA, DT_ATA_ORGAO_CARONA, "
            "DTAUTORIZA_CARONA_RP, COMP",
            {comoInteiro(numlic), comoTexto(QString::number(i)), comoInteiro(ano_), comoTexto(rpo ? QStringLiteral("S") : QStringLiteral("N")),
             comoTexto(u(obra ? objetosObra[r.abaixoDe(3)] : objetos[r.abaixoDe(6)])), comoInteiro(empresa), comoTexto(proclic),
             comoTexto(u(obra ? objetosObra[r.abaixoDe(3)] : objetos[r.abaixoDe(6)])), k.criterio ? comoTexto(QString::fromLatin1(k.criterio)) : kNulo,
             comoData(datae), abertura, comoDinheiro(valor), adjudicada ? comoDinheiro(homologado) : kNulo, comoInteiro(k.especie),
             obra ? comoInteiro(6) : (r.chance(60) ? comoInteiro(r.chance(50) ? 3 : 2) : kNulo), comoTexto(obra ? QStringLiteral("S") : QStringLiteral("N")),
             k.especie == 5 ? comoData(datae.addDays(5)) : kNulo, adjudicada ? comoData(adj) : kNulo, adjudicada ? comoData(hom) : kNulo,
             comoTexto(QString::fromLatin1(micro[r.abaixoDe(3)])), comoTextoOuNulo(base), comoTextoOuNulo(execucao),
             k.especie == 12 && obra ? comoDinheiro(500) : kNulo,
             comoTexto(k.especie == 12 && r.chance(50) ? QStringLiteral("S") : QStringLiteral("N")),
             rpo ? comoTexto(r.chance(50) ? QStringLiteral("S") : QStringLiteral("N")) : kNulo,
             rpo ? comoInteiro(orgaoGestor) : kNulo, rpo ? comoTexto(preenche(r.entre(1, 90), 3) + QLatin1Char('/') + QString::number(ano_ - 1)) : kNulo,
             rpo ? comoInteiro(ano_ - 1) : kNulo, rpo ? comoTexto(QStringLiteral("ATA ") + QString::number(r.entre(1, 40))) : kNulo,
             rpo ? comoData(QDate(ano_ - 1, 11, 20)) : kNulo, rpo ? db::Valor(QDateTime(datae.addDays(-3), QTime(0, 0))) : kNulo,
             comoTexto(adjudicada ? QStringLiteral("3") : QStringLiteral("1"))});
        // The register row gives the procurement its second number. The NUMLIC column of
        // QORVA_EVENTO and of CONTRATOS holds this NLICITACAO, whereas NUMLIC in the item, bidder
        // and commission tables holds the CADLIC number. Joining on the equal column names would
        // link the wrong rows.
        insere("CADLICITACAO", "NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA, PROCLIC",
            {comoInteiro(nlicBase_ + i), comoInteiro(numlic), comoInteiro(k.especie), comoInteiro(empresa), comoTexto(proclic)});
        // Direct contracting and adhesions have no commission; auctions are judged by the auctioneer's team.
        if (k.especie != 10 && k.especie != 11 && !rpo) {
            // Types 8 and 9 go to team 502 and the remaining kinds to commission 501. Some 15
            // percent of the auctions get a second row for 501, so a reader has to expect two
            // commissions on one procurement.
            const bool leilao = k.especie == 8 || k.especie == 9;
            insere("LICITCOMISS", "NUMLIC, CODCOMISS", {comoInteiro(numlic), comoInteiro(leilao ? 502 : 501)});
            if (leilao && r.chance(15))
                insere("LICITCOMISS", "NUMLIC, CODCOMISS", {comoInteiro(numlic), comoInteiro(501)});
        }
        // Items: a global price judged by lote, or with an item outside the lotes.
        const bool global = k.criterio && QByteArray(k.criterio).contains("GLOBAL");
        const int itens = static_cast<int>(r.entre(1, 4));
        // A procurement not judged globally has no lote, so the flag is true there without a draw.
        // For a global one it is true in 40 of 100 cases and keeps the last item out: of three
        // items, 1 and 2 are in the lote and 3 is not. With a single item that leaves the lote
        // empty.
        const bool itemAvulso = !global || r.chance(40);
        // Items are appended by procurement and then by item number. lotesEItensLicitacon draws
        // its amounts in this order and writes the status row of a global procurement when it
        // meets item 1, so the numbering has to start at 1.
        for (int it = 1; it <= itens; ++it)
            compra_.itens.push_back({numlic, it, global && !(itemAvulso && it == itens), global, obra});
        if (adjudicada) {
            // One winner takes all the items of the procurement. The last value of the entries
            // marks the role, 1 for the winner and 0 for a loser, and lotesEItensLicitacon chooses
            // the discount by it.
            const int w = vencedores[r.abaixoDe(static_cast<std::int64_t>(vencedores.size()))];
            for (int it = 1; it <= itens; ++it) {
                compra_.finais.push_back({numlic, w, it, 1});
                // A loser is drawn anew for each item. When the draw hits the winner the item gets
                // no losing bid, about one time in six, which keeps a supplier from appearing
                // twice on the same item.
                const int perdedor = vencedores[r.abaixoDe(static_cast<std::int64_t>(vencedores.size()))];
                if (perdedor != w)
                    compra_.finais.push_back({numlic, perdedor, it, 0});
            }
        }
        // Events: the notice, the award, and for some the closing.
        auto registraEvento = [&](int seq, const char *fase, const char *evento, const char *doc, const QDate &quando) {
            // The sequence number counts within the procurement, while codevento runs on across
            // all of them. A null doc leaves TIPO_DOCUMENTO null, and documentosEventosLicitacao
            // then creates no document for the event.
            insere("QORVA_EVENTO", "CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO",
                {comoInteiro(++codevento), comoTexto(QStringLiteral("L")), comoInteiro(nlicBase_ + i), doc ? comoTexto(QLatin1String(doc)) : kNulo,
                 comoTexto(QLatin1String(fase)), comoTexto(QLatin1String(evento)), comoData(quando), comoInteiro(seq)});
        };
        // The notice is recorded for open procurements too. The award needs a judgement, and a
        // closing follows in 30 of 100 judged cases, which keeps the sequence 1, 2, 3 free of
        // gaps.
        registraEvento(1, "INT", "PUB", "EDI", datae.addDays(1));
        if (adjudicada) {
            registraEvento(2, "ADH", "HOM", "HOM", hom);
            if (r.chance(30))
                registraEvento(3, "ADH", "EFC", nullptr, hom.addDays(r.entre(5, 30)));
        }
    }
}

// Procurements and contracts sent to the court by earlier runs (listed,
// searched and unlocked in the sent-items window) and the suite's units
// of measure, some already tied to the court's codes. Written last so
// that the data drawn before stays as it was.
void ConstrutorAno::itensEnviadosEUnidadesLicitacon()
{
    // A separate derived source from the one in licitacoesLicitacon, so the number of procurements
    // drawn there does not decide what is drawn here.
    Sorteador r = sorteador_.deriva(45);
    static const struct {
        // A null tce means the unit is not tied to a court code yet, and its SIGLA_TCE is stored
        // as null.
        const char *sigla, *descricao, *tce;
    } units[] = {{"UND", "UNIDADE", "UN"},      {"KG", "QUILOGRAMA", "KG"},  {"CX", "CAIXA", "CX"},
                 {"PCT", "PACOTE", nullptr},     {"LT", "LITRO", "L"},        {"MT", "METRO", nullptr},
                 {"M2", "METRO QUADRADO", "M2"}, {"FR", "FRASCO", nullptr},   {"RESMA", "RESMA", nullptr},
                 {"GL", "GALÃO", nullptr},       {"HR", "HORA", "H"},         {"SV", "SERVIÇO", nullptr},
                 {"DZ", "DÚZIA", nullptr},       {"TON", "TONELADA", "T"},    {"CJ", "CONJUNTO", nullptr}};
    for (const auto &un : units)
        insere("CADUNIMEDIDA", "SIGLA, DESCRICAO, SIGLA_TCE",
            {comoTexto(QString::fromLatin1(un.sigla)), comoTexto(u(un.descricao)),
             un.tce ? comoTexto(QString::fromLatin1(un.tce)) : kNulo});

    const int n = (tamanho_ == Tamanho::Pequeno ? 3 : tamanho_ == Tamanho::Grande ? 60 : 12) * escala_;
    // These rows belong to the year before the one being built: the process suffix, ANO and the
    // dates are all taken from ano_ - 1.
    const QString yy = QString::number(ano_ - 1).right(2);
    static const struct {
        // modlic is written to both LICIT and MODLIC of the CADLIC row, and discr7 to DISCR7. The
        // draw below uses the literal bound 6, so it has to follow the number of entries.
        const char *modlic, *discr7;
    } tipos[] = {{"PE01", "Menor preço por item"}, {"PE01", "Menor preço global"}, {"DIS1", "Menor preço por item"},
                 {"TOM3", "Menor preço global"},   {"CON7", "Menor preço global"}, {"PP01", "Menor preço por item"}};
    static const char *objetos[] = {"AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
                                    "CONTRATAÇÃO DE EMPRESA PARA PAVIMENTAÇÃO DE VIAS URBANAS",
                                    "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE", "LOCAÇÃO DE VEÍCULOS PARA A SAÚDE",
                                    "SERVIÇOS DE MANUTENÇÃO DA ILUMINAÇÃO PÚBLICA"};
    int codevento = separado(7900000);
    for (int i = 1; i <= n; ++i) {
        const auto &k = tipos[r.abaixoDe(6)];
        // Blocks of their own, starting from 8000 and 18000, for the procurement number and its
        // register number. As in licitacoesLicitacon, the event row refers to the register number
        // and not to the CADLIC one.
        const int numlic = separado(8000) + i;
        const int nlicitacao = separado(18000) + i;
        const int empresa = i % 5 == 0 ? 2 : 1;
        const QString proclic = preenche(900 + i, 6) + QLatin1Char('/') + yy;
        // Ending in September keeps the closing inside the previous year: 30 September plus 90
        // days is 29 December. The sending date may pass into the year being built, 40 days later
        // being 7 February.
        const QDate datae = dataSorteada(r, ano_ - 1, static_cast<int>(r.entre(2, 9)));
        const QDate dataEncerramento = datae.addDays(r.entre(30, 90));
        const QDate dataEnvio = dataEncerramento.addDays(r.entre(5, 40));
        // A draw from 0 to 9 sets the weights: 0 to 6 give "3", and 7, 8 and 9 give "4", "6" and
        // "7" once each. The event written below follows the same character: ENC, ANO, EFC and REO
        // in that order.
        const int sorteio = static_cast<int>(r.abaixoDe(10));
        const char *comp = sorteio < 7 ? "3" : sorteio == 7 ? "4" : sorteio == 8 ? "6" : "7";
        const Centavos valor = r.entre(1000000, 40000000);
        const bool rp = r.chance(25);
        insere("CADLIC",
            "NUMLIC, NUMPRO, ANO, REGISTROPRECO, OBJETO, EMPRESA, PROCLIC, PROCESSO, PROCESSO_ANO, LICIT, DISCR, "
            "DISCR7, DATAE, HORABE, DTENC, HORENC, DTREAL, HORREAL, COMP, MODLIC, CHAMADAPUB, CARONA, LIBERACOMPRA, "
            "VALOR, VALOR1, ENVIOTCE, DTENVIO_TCE",
            {comoInteiro(numlic), comoTexto(QString::number(900 + i)), comoInteiro(ano_ - 1), comoTexto(rp ? QStringLiteral("S") : QStringLiteral("N")),
             comoTexto(u(objetos[r.abaixoDe(5)])), comoInteiro(empresa), comoTexto(proclic), comoTexto(QString::number(r.entre(100, 999))),
             comoTexto(QString::number(ano_ - 1)), comoTexto(QString::fromLatin1(k.modlic)), comoTexto(u(objetos[r.abaixoDe(5)])),
             comoTexto(u(k.discr7)), comoData(datae), comoTexto(QStringLiteral("09:00")), comoData(dataEncerramento), comoTexto(QStringLiteral("17:00")),
             QDateTime(datae.addDays(10), QTime(9, 0)), comoTexto(QStringLiteral("09:00")), comoTexto(QLatin1String(comp)),
             comoTexto(QString::fromLatin1(k.modlic)), comoTexto(QStringLiteral("N")), comoTexto(QStringLiteral("N")),
             comoTexto(QStringLiteral("S")), comoDinheiro(valor), comoDinheiro(valor - valor * r.entre(0, 12) / 100),
             comoTexto(QStringLiteral("S")), comoData(dataEnvio)});
        insere("CADLICITACAO", "NLICITACAO, NUMLIC, EMPRESA, PROCLIC, CADLIC, ENVIOU_TCE, DTENVIO_TCE",
            {comoInteiro(nlicitacao), comoInteiro(numlic), comoInteiro(empresa), comoTexto(proclic), comoTexto(QStringLiteral("S")),
             comoTexto(QStringLiteral("S")), comoData(dataEnvio)});
        // A price registration gets its register row, numbered like the procurement, with a term
        // of one year from the closing. Others get none, in step with REGISTROPRECO.
        if (rp)
            insere("REGPRECO", "CODIGO, NUMLIC, DTPRAZO, ULTIMA",
                {comoInteiro(numlic), comoInteiro(numlic), QDateTime(dataEncerramento.addYears(1), QTime(0, 0)), comoTexto(QStringLiteral("S"))});
        // Written without TIPO_DOCUMENTO, so documentosEventosLicitacao passes these events by and
        // attaches no file to them.
        insere("QORVA_EVENTO", "CODEVENTO, TIPO, NUMLIC, TIPO_EVENTO, DT_EVENTO",
            {comoInteiro(++codevento), comoTexto(QStringLiteral("L")), comoInteiro(nlicitacao),
             comoTexto(QLatin1String(comp[0] == '3' ? "ENC" : comp[0] == '4' ? "ANO" : comp[0] == '6' ? "EFC" : "REO")),
             comoData(dataEncerramento)});
        // Goes on to a contract only for status "3", and then in 60 of 100 cases, or about 42 of
        // 100 procurements in total. The chance is not drawn for the other statuses.
        if (comp[0] != '3' || r.chance(40))
            continue;
        // The contract signed after it, sent with it.
        const QString codigo = preenche(800 + i, 4) + QLatin1Char('/') + yy;
        const Centavos valcon = valor - valor * r.entre(0, 12) / 100;
        // Each amount is a share of the one it depends on, so neither balance can go below zero.
        // With valcon 1000000 and shares of 40, 50, 80 and 50 percent: committed before 400000,
        // committed now 300000, settled before 320000, settled now 150000. That leaves 300000 to
        // commit and 230000 to settle.
        const Centavos empenhadoAnt = valcon * r.entre(20, 60) / 100;
        const Centavos empenhado = (valcon - empenhadoAnt) * r.entre(0, 80) / 100;
        const Centavos liquidadoAnt = empenhadoAnt * r.entre(60, 100) / 100;
        const Centavos liquidado = empenhado * r.entre(0, 100) / 100;
        // The row gives neither NUMLIC nor DTASSI. contratosLicitacon and
        // alteracoesContratoLicitacon filter on both being present, which is what keeps these
        // already sent contracts out of their updates and amendments.
        insere("CONTRATOS",
            "CODIGO, CONTRATONUM, ANO, INSTRUMENTO, DATA, VALOR, OBJETO, EMPRESA, ENVIOU_TCE, DTENVIO_TCE, PROCLIC, "
            "VALCON, ADITADO, EMPENHADO, EMPENHADOANT, LIQUIDADO, LIQUIDADOANT, SALDOEMPENHAR, SALDOLIQUIDAR",
            {comoTexto(codigo), comoTexto(QString::number(800 + i) + QLatin1Char('/') + QString::number(ano_ - 1)),
             comoTexto(QString::number(ano_ - 1)), comoTexto(QStringLiteral("C")), comoData(dataEncerramento.addDays(3)), comoDinheiro(valcon),
             comoTexto(u(objetos[r.abaixoDe(5)])), comoInteiro(empresa), comoTexto(QStringLiteral("S")), comoData(dataEnvio), comoTexto(proclic),
             comoDinheiro(valcon), comoDinheiro(0), comoDinheiro(empenhado), comoDinheiro(empenhadoAnt), comoDinheiro(liquidado), comoDinheiro(liquidadoAnt),
             comoDinheiro(valcon - empenhado - empenhadoAnt), comoDinheiro(empenhado + empenhadoAnt - liquidado - liquidadoAnt)});
        // The signing event repeats the contract's DATA, three days after the closing. It is of
        // type "C" and is found by the contract's code, where a procurement's event is found by
        // its number.
        insere("QORVA_EVENTO", "CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, DT_EVENTO",
            {comoInteiro(++codevento), comoTexto(QStringLiteral("C")), comoTexto(codigo), comoTexto(QStringLiteral("CON")), comoData(dataEncerramento.addDays(3))});
    }
}

// The items of the LicitaCon procurements as the lote and item files read
// them: products with their units, estimated quantities and values, lote
// descriptions, the bidding session with its bidders, the award status
// per item, per lote or for the whole procurement, and the final prices.
void ConstrutorAno::lotesEItensLicitacon()
{
    // Reads the items and final prices that licitacoesLicitacon collects in compra_, so that
    // method has to run first. Without them just the product rows would be written.
    Sorteador r = sorteador_.deriva(47);
    static const struct {
        // Order matters in this table: entries 0 to 5 are for ordinary purchases and the last two
        // for works, and the item loop picks by those positions. A product inserted in the middle
        // would move between the groups.
        const char *cadpro, *disc, *unid, *tipo;
    } produtos[] = {{"10.001", "ARROZ BRANCO TIPO 1 PACOTE 5 KG", "PCT", "M"},
                    {"10.002", "FEIJÃO PRETO TIPO 1", "KG", "M"},
                    {"20.001", "PAPEL A4 75 G/M2", "RESMA", "M"},
                    {"20.002", "CANETA ESFEROGRÁFICA AZUL", "CX", "M"},
                    {"30.001", "ÓLEO DIESEL S10", "LT", "M"},
                    {"40.001", "SERVIÇO DE COLETA DE RESÍDUOS", "SV", "S"},
                    {"50.001", "CONCRETO BETUMINOSO USINADO A QUENTE", "TON", "M"},
                    {"50.002", "MÃO DE OBRA DE PAVIMENTAÇÃO", "HR", "S"}};
    for (const auto &p : produtos)
        insere("CADEST", "CADPRO, DISC1, UNID1, TIPOPRO",
            {comoTexto(QString::fromLatin1(p.cadpro)), comoTexto(u(p.disc)), comoTexto(QString::fromLatin1(p.unid)),
             comoTexto(QString::fromLatin1(p.tipo))});

    std::map<int, Centavos> totals;                 // numlic -> estimated total
    std::map<std::pair<int, int>, Centavos> porItem; // (numlic, item) -> estimated total
    // Kept to turn a bid's total back into a unit price in the last loop. The draw starts at 1, so
    // the division there has no zero divisor.
    std::map<std::pair<int, int>, qint64> quantity;
    std::set<int> lotes;
    for (const ItemCompra &it : compra_.itens) {
        // Works items take position 6 or 7 and the others a position from 0 to 5.
        const auto &p = produtos[it.deObra ? 6 + r.abaixoDe(2) : r.abaixoDe(6)];
        const qint64 quant = r.entre(1, 500);
        const Centavos unidade = r.entre(150, it.deObra ? 900000 : 20000);
        const Centavos total = quant * unidade;
        // The total includes an item outside the lote. It is complete once this loop has ended,
        // which is why the final prices, some of them based on it, are worked out in a separate
        // loop.
        totals[it.numlic] += total;
        porItem[{it.numlic, it.item}] = total;
        quantity[{it.numlic, it.item}] = quant;
        // The percentages go through comoDinheiro in hundredths like the amounts, so 1800 to 2800
        // means 18.00 to 28.00 percent. Both are null for items that are not works.
        insere("CADPROLIC", "NUMLIC, ITEM, LOTELIC, CADPRO, QUAN1, VAMED1, VATOMED1, PERC_BDI, PERC_ENCSOC",
            {comoInteiro(it.numlic), comoInteiro(it.item), it.emLote ? comoTexto(QStringLiteral("1")) : kNulo,
             comoTexto(QString::fromLatin1(p.cadpro)), Decimal::deInteiro(quant), comoDinheiro(unidade), comoDinheiro(total),
             it.deObra ? comoDinheiro(r.entre(1800, 2800)) : kNulo, it.deObra ? comoDinheiro(r.entre(6000, 9000)) : kNulo});
        insere("CADPROLIC_DETALHE", "NUMLIC, ITEM_CADPROLIC", {comoInteiro(it.numlic), comoInteiro(it.item)});
        // The set lets just the first item in the lote write the lote's row, so the description
        // names that item's product and later items add no second row.
        if (it.emLote && lotes.insert(it.numlic).second)
            insere("CADLOTELIC", "NUMLIC, LOTELIC, DESCR",
                {comoInteiro(it.numlic), comoTexto(QStringLiteral("1")), comoTexto(u("LOTE ÚNICO - ") + u(p.disc))});
    }
    // One session per procurement; a global one has one status row (by
    // lote when every item is in the lote), the others one per item.
    std::set<int> vistos, licitantes, foraDoLote, compraGlobal;
    // This pass has to finish before the status rows are written. The item left outside the lote
    // is the last of its procurement, while the global status row is written at item 1, which
    // would otherwise not know about it.
    for (const ItemCompra &it : compra_.itens) {
        if (!it.emLote)
            foraDoLote.insert(it.numlic);
        if (it.global)
            compraGlobal.insert(it.numlic);
    }
    for (const ItemCompra &it : compra_.itens) {
        if (vistos.insert(it.numlic).second)
            insere("CADLIC_SESSAO", "NUMLIC, SESSAO", {comoInteiro(it.numlic), comoInteiro(1)});
        if (!it.global)
            insere("CADPRO_STATUS", "NUMLIC, SESSAO, ITEMP, ITEM, ADJUDICADO",
                {comoInteiro(it.numlic), comoInteiro(1), comoInteiro(it.item), comoInteiro(it.item), comoTexto(QStringLiteral("S"))});
        else if (it.item == 1) {
            // With three items and the third outside, the procurement is already in foraDoLote, so
            // its status row carries no lote and stands for the whole procurement. With all items
            // inside, the row names lote "1".
            const bool todosEmLote = !foraDoLote.count(it.numlic);
            insere("CADPRO_STATUS", "NUMLIC, SESSAO, ITEMP, LOTELIC, ADJUDICADO",
                {comoInteiro(it.numlic), comoInteiro(1), comoInteiro(1), todosEmLote ? comoTexto(QStringLiteral("1")) : kNulo,
                 comoTexto(QStringLiteral("S"))});
        }
    }
    // Final prices: a discount on the estimate, the whole estimate for a global status row.
    for (const PrecoFinal &f : compra_.finais) {
        // A global procurement prices every entry from the procurement's total, the others from
        // the item's own estimate. The lookups rely on each final price belonging to an item seen
        // in the first loop.
        const bool global = compraGlobal.count(f.numlic) > 0;
        const Centavos estimativa = global ? totals[f.numlic] : porItem[{f.numlic, f.itemp}];
        // A winner's discount is 2 to 15 percent and a loser's 0 to 5, with one draw in either
        // case. A winning bid with 10 percent off an estimate of 1000000 ends at 900000.
        const Centavos oferta = estimativa - estimativa * r.entre(f.subem == 1 ? 2 : 0, f.subem == 1 ? 15 : 5) / 100;
        insere("CADPRO_FINAL", "NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF",
            {comoInteiro(f.numlic), comoInteiro(1), comoInteiro(f.codif), comoInteiro(f.itemp), comoInteiro(f.subem), comoDinheiro(oferta)});
        // The bid before the last round of offers.
        const Centavos lance = oferta + oferta * r.entre(0, 8) / 100;
        // The earlier bid is 0 to 8 percent above the final one. For an item the unit price is
        // rounded to the nearest cent by adding half the quantity first: 1001 over 3 units gives
        // (1001 + 1) / 3 = 334. For a global price VAUN1 repeats the whole bid.
        insere("CADPRO_PROPOSTA", "NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM",
            {comoInteiro(f.numlic), comoInteiro(1), comoInteiro(f.codif), comoInteiro(f.itemp),
             comoDinheiro(global ? lance : (lance + quantity[{f.numlic, f.itemp}] / 2) / quantity[{f.numlic, f.itemp}]),
             comoDinheiro(lance), comoInteiro(f.subem)});
        // Final prices come per item, but a bidder is registered once per procurement. The key
        // joins both numbers and leaves five digits for the supplier: 5001 and 80003 give
        // 500180003.
        if (licitantes.insert(f.numlic * 100000 + f.codif).second) {
            insere("PROLIC", "NUMLIC, CODIF", {comoInteiro(f.numlic), comoInteiro(f.codif)});
            // INABILITADO, TIPO_EMPRESA and USA_PREFERENCIA are not set here.
            // documentosEventosLicitacao fills them afterwards from the supplier's code.
            insere("PROLICS", "NUMLIC, SESSAO, CODIF, STATUS, HABILITADO",
                {comoInteiro(f.numlic), comoInteiro(1), comoInteiro(f.codif), comoTexto(QStringLiteral("A")), comoTexto(QStringLiteral("S"))});
        }
    }
}

// Contracts signed from the LicitaCon procurements judged with lotes, not
// yet sent, with their signing event and the items imported from the
// procurement, as the contract lote and item files read them.
void ConstrutorAno::itensContratoLicitacon()
{
    Sorteador r = sorteador_.deriva(83);
    const QString yy = preenche(ano_ % 100, 2);
    // k counts the contracts signed, not the procurements looked at, so the contract codes run
    // without gaps when procurements are skipped.
    int codevento = separado(8800000), k = 0;
    // An ordered map, so the contracts are drawn and numbered by rising procurement number, and
    // the items keep the order in which they were collected.
    std::map<int, std::vector<ItemCompra>> porLicitacao;
    for (const ItemCompra &it : compra_.itens)
        porLicitacao[it.numlic].push_back(it);
    for (const auto &[numlic, itens] : porLicitacao) {
        const bool temLote = std::any_of(itens.begin(), itens.end(), [](const ItemCompra &it) { return it.emLote; });
        // A large municipality also signs contracts from procurements judged by item.
        const bool assina = tamanho_ == Tamanho::Grande ? temLote || r.chance(12) : temLote && r.chance(60);
        // For the large size a lote is enough to sign and no chance is drawn, while a procurement
        // without one signs in 12 of 100 cases. At the other sizes a lote is required and 60 of
        // 100 sign.
        if (!assina)
            continue;
        ++k;
        const QString codigo = QLatin1Char('9') + preenche(k, 3) + QLatin1Char('/') + yy;
        const QDate assinatura = dataSorteada(r, ano_, static_cast<int>(r.entre(1, 10)));
        // Summed from the item rows and written afterwards to VALOR and VALCON, so the contract's
        // value equals the sum of its items. The quantities and prices are drawn for the contract
        // and not taken from the procurement's estimate.
        Centavos valcon = 0;
        for (const ItemCompra &it : itens) {
            const qint64 quant = r.entre(1, 300);
            const Centavos unidade = r.entre(150, it.deObra ? 900000 : 20000);
            valcon += quant * unidade;
            insere("CONTRATOSITEMLICIT", "CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL, PERC_BDI, PERC_ENCSOC",
                {comoTexto(codigo), comoInteiro(it.item), it.emLote ? comoTexto(QStringLiteral("1")) : kNulo, Decimal::deInteiro(quant),
                 comoDinheiro(unidade), comoDinheiro(quant * unidade), it.deObra ? comoDinheiro(r.entre(1800, 2800)) : kNulo,
                 it.deObra ? comoDinheiro(r.entre(6000, 9000)) : kNulo});
        }
        // The procurement's register row and entity follow its number (see licitacoesLicitacon).
        const int i = numlic - licBase_;
        // NUMLIC receives the register number nlicBase_ + i, which contratosLicitacon matches
        // against CADLICITACAO.NLICITACAO. With DTASSI also set, the row qualifies for that method
        // and for alteracoesContratoLicitacon.
        insere("CONTRATOS", "CODIGO, CONTRATONUM, ANO, INSTRUMENTO, DATA, VALOR, EMPRESA, VALCON, NUMLIC, VIGENI, DTASSI",
            {comoTexto(codigo), comoTexto(QString::number(900 + k)), comoTexto(QString::number(ano_)), comoTexto(QStringLiteral("C")),
             comoData(assinatura), comoDinheiro(valcon), comoInteiro(i % 6 == 0 ? 2 : 1), comoDinheiro(valcon), comoInteiro(nlicBase_ + i),
             comoData(assinatura.addDays(r.entre(0, 10))), comoData(assinatura)});
        // Sequence 1 of the contract. The events added later by SQL continue from the highest
        // SQ_EVENTO found for the contract.
        insere("QORVA_EVENTO", "CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO",
            {comoInteiro(++codevento), comoTexto(QStringLiteral("C")), comoTexto(codigo), comoTexto(QStringLiteral("CTR")),
             comoTexto(QStringLiteral("CON")), comoData(assinatura), comoInteiro(1)});
    }
}

// The persons file's supplements: the cities with their IBGE codes, the
// members of the two LicitaCon commissions (each also a supplier row with
// its address, as the persons file reads it), and the contact details of
// the winners.
void ConstrutorAno::pessoasEComissoesLicitacon()
{
    Sorteador r = sorteador_.deriva(71);
    // The city names that the supplier rows of these methods write to CEPCI, PORTO ALEGRE, OSÓRIO
    // and SÃO JOÃO DO SUL, are here with the same spelling. A new supplier city needs its entry
    // too.
    static const struct {
        const char *codigo, *nome;
    } cidades[] = {{"4314902", "PORTO ALEGRE"}, {"4305108", "CAXIAS DO SUL"}, {"4313508", "OSÓRIO"},
                  {"4304606", "CANOAS"},       {"4314407", "PELOTAS"},       {"4399901", "SÃO JOÃO DO SUL"}};
    for (const auto &c : cidades)
        insere("TABMUNICIPIO", "CODIGO, NOMECIDADE, UF, COCEP",
            {comoTexto(QLatin1String(c.codigo)), comoTexto(u(c.nome)), comoTexto(QStringLiteral("RS")),
             comoTexto(QStringLiteral("95000-000"))});

    // A commission seat. It produces two rows, a supplier and a member, tied by the same CPF text.
    struct Membro {
        int codcomiss;
        const char *cargo;
        // May be null when no kind of post was typed. The demo then stores "Outra" and the other
        // sizes store null.
        const char *cargoTp;
        const char *cargoEntidade;
    };
    static const Membro members[] = {
        {501, "Presidente", "Servidor Efetivo", "AGENTE ADMINISTRATIVO"},
        {501, "Secretario", "Servidor Efetivo", "OFICIAL ADMINISTRATIVO"},
        {501, "Membro", "Cargo Comissão", "DIRETOR DE COMPRAS"},
        {501, "Suplente", "Emprego Temporário", "AUXILIAR ADMINISTRATIVO"},
        {502, "Pregoeiro", "Servidor Efetivo", "TÉCNICO EM CONTABILIDADE"},
        {502, "Equipe de Apoio", "Servidor Efetivo", "AGENTE ADMINISTRATIVO"},
        {502, "Equipe de Apoio", nullptr, "ESTAGIÁRIO"}, // post kind not typed, but in the demo: a finding
    };
    // Read before it is incremented: the first member becomes supplier base + 1 and then member 1,
    // so both numbers advance together and seven members take seven consecutive supplier codes.
    int codigo = 0;
    for (const Membro &m : members) {
        const int codif = separado(80100) + 1 + codigo;
        // Drawn once and stored with its punctuation in both DESFOR.INSMF and MEMBROS.CPF.
        // Generating it separately for each row would break the link between them.
        const QString cpf = geraCpf(r);
        const QString nome = nomePessoa(r);
        // CODTIP "02" marks a person, where the firms have "01". contratosLicitacon relies on the
        // difference, looking for a fallback supplier among "01" and for the responsible person
        // among "02".
        insere("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CEPCI, AUDESP_NUMERO, ESTRANGEIRO, ENDER, BAIRRO, CEP, TELEF, EMAIL",
            {comoInteiro(codif), comoTexto(nome.left(80)), comoTexto(cpf), comoTexto(QStringLiteral("02")), comoTexto(QStringLiteral("RS")),
             comoTexto(u("SÃO JOÃO DO SUL")), comoTexto(QString(cpf).remove(QLatin1Char('.')).remove(QLatin1Char('-'))),
             comoTexto(QStringLiteral("N")),
             comoTexto(u(r.escolhe(ref::ruas())) + QStringLiteral(", ") + QString::number(r.entre(10, 2500))),
             comoTexto(QStringLiteral("CENTRO")), comoTexto(QStringLiteral("95") + preenche(r.abaixoDe(1000), 3) + QStringLiteral("-000")),
             comoTexto(QStringLiteral("(54) 9") + preenche(r.abaixoDe(10000), 4) + QLatin1Char('-') + preenche(r.abaixoDe(10000), 4)),
             comoTexto(QStringLiteral("comissao%1@prefeitura.rs.gov.br").arg(codif))});
        insere("MEMBROS", "CODCOMISS, CPF, CODIGO, NOME, CARGO, CARGOTP, CARGO_ENTIDADE",
            {comoInteiro(m.codcomiss), comoTexto(cpf), comoInteiro(++codigo), comoTexto(nome.left(80)), comoTexto(QLatin1String(m.cargo)),
             m.cargoTp ? comoTexto(u(m.cargoTp)) : tamanho_ == Tamanho::Demonstracao ? comoTexto(QStringLiteral("Outra")) : kNulo,
             comoTexto(u(m.cargoEntidade))});
    }
}

// The commissions' appointment acts as attached documents, written once
// the rows exist (documents are blobs, which the batch inserter does not
// bind), with the terms of office and the winners' contact details.
void ConstrutorAno::documentosComissao()
{
    db::Conexao db;
    db.abre(caminho_);
    for (int c : {501, 502}) {
        // The act's number is worked out from the commission's code: 501 - 486 is 15 and 502 - 486
        // is 16, the same numbers that licitacoesLicitacon wrote to PORTARIA.
        const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n") +
                               QStringLiteral("PORTARIA %1/%2\n").arg(c - 486).arg(ano_).toLatin1() +
                               QByteArrayLiteral("%%EOF\n");
        db.executa({QStringLiteral("UPDATE COMISSAO SET DT_INI_PI = ?, DT_FIM_PI = ?, TPARQDIGITAL = 'pdf', "
                                   "ARQDIGITAL = ? WHERE CODCOMISS = ?"),
                    {comoData(QDate(ano_, 1, 2)), comoData(QDate(ano_, 12, 31)), pdf, comoInteiro(c)}});
    }
    // The winners and the managing body (licitacoesLicitacon), numbered from 1001 in their addresses.
    const int primeiro = separado(80000) + 1;
    // The street number is the distance from the first code plus 1001: the first firm gets 1001
    // and the managing body, nine codes later, 1010. The parameter inside the arithmetic is cast
    // to give it an explicit type.
    db.executa({QStringLiteral("UPDATE DESFOR SET EMAIL = 'licitacoes@' || CODIF || '.com.br', BAIRRO = 'CENTRO', "
                               "ENDER = 'AVENIDA BRASIL, ' || (CODIF - CAST(? AS INTEGER) + 1001), COMPL = 'SALA 2' "
                               "WHERE CODIF BETWEEN ? AND ?"),
                {comoInteiro(primeiro), comoInteiro(primeiro), comoInteiro(primeiro + 9)}});
}

// The documents of the procurement events that carry a document type (a
// publication vehicle, a title and a small attached file each) and the
// bidders' company size and the items' expense element. Pure SQL
// over the rows already written, so no data drawn before changes.
void ConstrutorAno::documentosEventosLicitacao()
{
    db::Conexao db;
    db.abre(caminho_);
    // The document takes its event's number as its own, so one event has at most one. Checking
    // both columns avoids a clash with an existing document number and lets a second run add
    // nothing. Events whose number divides by 3 get vehicle SIT, the rest DOE.
    db.executa(QStringLiteral(
        "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TITULO, TPARQDIGITAL) "
        "SELECT e.CODEVENTO, e.CODEVENTO, CASE WHEN MOD(e.CODEVENTO, 3) = 0 THEN 'SIT' ELSE 'DOE' END, "
        "e.TIPO_DOCUMENTO || ' ' || e.SQ_EVENTO, 'pdf' FROM QORVA_EVENTO e "
        "WHERE e.TIPO = 'L' AND e.TIPO_DOCUMENTO IS NOT NULL AND e.TIPO_DOCUMENTO <> '' "
        "AND NOT EXISTS (SELECT 1 FROM QORVA_DOCUMENTO d WHERE d.CODDOCUMENTO = e.CODEVENTO "
        "OR d.CODEVENTO = e.CODEVENTO)"));
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n"
                                             "%%EOF\n");
    // The insert above leaves the file column empty, and this fills it where it is still null.
    // Files already attached are kept, and documents of contract events are left alone.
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
    // Has to follow the FICHA update, which it reads. There, item 1 of procurement 5001 prefers
    // lines with MOD(FICHA, 7) = 3, as 3 + 5001 + 1 = 5005 divides by 7, and item 2 those with
    // remainder 2, which spreads the items over the lines. An entity without a classified line
    // leaves both columns null.
    db.executa(QStringLiteral("UPDATE CADPROLIC i SET ELEMENTO = (SELECT d.ELEMENTO FROM DESDIS d "
                              "WHERE d.FICHA = i.FICHA) WHERE i.ELEMENTO IS NULL"));
}

// A large municipality's attached documents are scanned publications of
// some 8 to 128 KB, not the few bytes the smaller sizes carry. A file
// per size class keeps the database's build short; the filler is drawn
// apart from the municipality's numbers, so no data changes.
void ConstrutorAno::tamanhosDocumentos()
{
    db::Conexao db;
    db.abre(caminho_);
    // The year changes just the low bits, so the start value cannot be zero. Zero would be fatal
    // to this generator, since shifts and XORs of zero give zero again.
    std::uint64_t x = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(ano_);
    for (int k = 0; k < 16; ++k) {
        // The declared stream length is the same (k + 1) * 8192 that the loop below appends. The
        // two expressions must stay equal for the file to describe its own content correctly.
        QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n"
                                           "2 0 obj << /Length ") +
                         QByteArray::number((k + 1) * 8192) + QByteArrayLiteral(" >> stream\n");
        // Measured after the header is in place, so the filler alone has the full length: 8192
        // bytes for k = 0 and 131072 for k = 15.
        const qsizetype fim = pdf.size() + (k + 1) * 8192;
        while (pdf.size() < fim) {
            // The state carries on from one file to the next, so the sixteen fillers differ in
            // content as well as in length. Taking the top byte uses one of the eight bytes
            // produced per step.
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            pdf.append(static_cast<char>(x >> 56));
        }
        pdf += QByteArrayLiteral("\nendstream endobj\n%%EOF\n");
        // Replaces the files of documents that already have one, choosing the size by the
        // document's number: 35 gets k = 3, or 32 KB of filler. It has to run after the methods
        // that attach files, because documents added later would keep their small ones.
        db.executa({QStringLiteral("UPDATE QORVA_DOCUMENTO SET ARQDIGITAL = ? WHERE ARQDIGITAL IS NOT NULL "
                                   "AND MOD(CODDOCUMENTO, 16) = ?"),
                    {pdf, comoInteiro(k)}});
    }
}

// Amendments and apostilles of the contracts signed after a procurement,
// each with its contract event of the same term and date: a renewal with
// a new value, an addition or a readjustment, by the signature's day.
// Pure SQL over the rows already written, so no data drawn before changes.
void ConstrutorAno::alteracoesContratoLicitacon()
{
    db::Conexao db;
    db.abre(caminho_);
    // Matches contracts without any change yet, so it serves the first insert alone: once the
    // renewals exist, none of those contracts qualifies. The two inserts after it look for the
    // renewal, type '13', instead.
    const QString elegivel = QStringLiteral(
        "FROM CONTRATOS c WHERE c.NUMLIC IS NOT NULL AND c.DTASSI IS NOT NULL AND c.VALCON IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO d WHERE d.CONTRATO = c.CODIGO) "
        "AND NOT EXISTS (SELECT 1 FROM CONTRATOSAPOSTILAMENTO d WHERE d.CONTRATO = c.CODIGO)");
    // The renewal starts 180 days after signing and ends 365 days later, at day 545. A contract
    // signed on 10 March 2021 is renewed from 6 September 2021 to 6 September 2022. VALOR is the
    // new total here: 10,000.00 becomes 10,500.00.
    db.executa(QStringLiteral(
        "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAABERTURA, DATAENCERRAMENTO, TIPO_TCE, "
        "TIPOHIST, VALOR) SELECT c.CODIGO, '1/' || EXTRACT(YEAR FROM c.DTASSI), c.DTASSI + 180, c.DTASSI + 180, "
        "c.DTASSI + 545, '13', 'RENOVACAO POR MAIS DOZE MESES', CAST(c.VALCON * 1.05 AS NUMERIC(15,2)) ") + elegivel);
    // For contracts signed on an even day, and VALOR is the difference, not the total: on
    // 10,000.00, day 6 gives type '16' with -800.00 and day 4 gives type '1' with 1,000.00. The
    // end date copies VIGENF, which itensContratoLicitacon leaves unset and contratosLicitacon
    // fills, so that method has to run first for the date to be there.
    db.executa(QStringLiteral(
        "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAABERTURA, DATAENCERRAMENTO, TIPO_TCE, "
        "TIPOHIST, VALOR) SELECT c.CODIGO, '2/' || EXTRACT(YEAR FROM c.DTASSI), c.DTASSI + 60, c.DTASSI + 60, "
        "c.VIGENF, CASE WHEN MOD(EXTRACT(DAY FROM c.DTASSI), 3) = 0 THEN '16' ELSE '1' END, "
        "'ACRESCIMO QUANTITATIVO', CAST(CASE WHEN MOD(EXTRACT(DAY FROM c.DTASSI), 3) = 0 THEN -0.08 ELSE 0.1 END "
        "* c.VALCON AS NUMERIC(15,2)) FROM CONTRATOS c WHERE c.CODIGO IN (SELECT d.CONTRATO FROM "
        "CONTRATOSADITAMENTO d WHERE d.TIPO_TCE = '13') AND MOD(EXTRACT(DAY FROM c.DTASSI), 2) = 0 "
        "AND NOT EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO d WHERE d.CONTRATO = c.CODIGO AND d.TIPO_TCE <> '13')"));
    // The odd signing days get this readjustment of 3 percent, 300.00 on 10,000.00. Between this
    // insert and the one before, a renewed contract receives one further change and not both. It
    // copies VIGENF in the same way.
    db.executa(QStringLiteral(
        "INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, TIPO_APOSTILA, DESCRICAO, "
        "VALOR) SELECT c.CODIGO, '1/' || EXTRACT(YEAR FROM c.DTASSI), c.DTASSI + 90, c.VIGENF, '14', "
        "'REAJUSTE PELO IPCA DO PERIODO', CAST(c.VALCON * 0.03 AS NUMERIC(15,2)) FROM CONTRATOS c "
        "WHERE c.CODIGO IN (SELECT d.CONTRATO FROM CONTRATOSADITAMENTO d WHERE d.TIPO_TCE = '13') "
        "AND MOD(EXTRACT(DAY FROM c.DTASSI), 2) = 1 "
        "AND NOT EXISTS (SELECT 1 FROM CONTRATOSAPOSTILAMENTO d WHERE d.CONTRATO = c.CODIGO)"));
    // One event per change not yet evented, numbered after the last event.
    for (const char *reg : {"CONTRATOSADITAMENTO", "CONTRATOSAPOSTILAMENTO"}) {
        // Selects the code used for both the document type and the event type, TAD for an
        // amendment and APO for an apostille.
        const bool aditamento = QLatin1String(reg) == QLatin1String("CONTRATOSADITAMENTO");
        // Read again for each table, since the first pass adds events and the second has to number
        // after them. The aggregate returns one row even from an empty table, and COALESCE turns
        // its null into 0.
        const auto m = db.consulta(QStringLiteral("SELECT COALESCE(MAX(CODEVENTO), 0) FROM QORVA_EVENTO"));
        // The first ROW_NUMBER numbers the new events across all contracts, the second counts
        // within a contract by date. If a contract has just its signing event, the addition at day
        // 60 becomes sequence 2 and the renewal at day 180 becomes 3, although their terms are 2/
        // and 1/. Matching on term and date keeps a repeated run from adding the event twice.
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
void ConstrutorAno::contratosLicitacon()
{
    db::Conexao db;
    db.abre(caminho_);
    // Shared by the statements below, so each has to use the alias c for CONTRATOS. It limits them
    // to contracts with a procurement and a signing date.
    const QString contratos = QStringLiteral("c.NUMLIC IS NOT NULL AND c.DTASSI IS NOT NULL");
    // COALESCE keeps what a contract already has, but GARANT is rewritten each time and becomes
    // null for odd signing days. A validity from 1 January 2021 ends 364 days later, on 31
    // December. Ordering by SUBEM descending puts a winner, marked 1, before the losing bidders,
    // marked 0.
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
    // Takes the entity's lowest line of category 3, so contracts of one entity share it. The
    // EXISTS test repeats the subquery's conditions: without it, an entity lacking such a line
    // would get a row with a null FICHA.
    db.executa(QStringLiteral(
        "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA) SELECT c.CODIGO, (SELECT FIRST 1 d.FICHA FROM DESDIS d "
        "WHERE d.EMPRESA = c.EMPRESA AND d.CATEGORIA = '3' AND d.PROJATIV IS NOT NULL ORDER BY d.FICHA) "
        "FROM CONTRATOS c WHERE ") + contratos + QStringLiteral(
        " AND EXISTS (SELECT 1 FROM DESDIS d WHERE d.EMPRESA = c.EMPRESA AND d.CATEGORIA = '3' AND "
        "d.PROJATIV IS NOT NULL) AND NOT EXISTS (SELECT 1 FROM CONTRATOS_DOTACAO x WHERE x.CONTRATO = c.CODIGO)"));
    // Picks the person with the lowest code, hence the same one for each contract handled here.
    // The EXISTS test prevents a row with a null CODIF when no person is registered.
    db.executa(QStringLiteral(
        "INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO) SELECT c.CODIGO, (SELECT FIRST 1 f.CODIF FROM "
        "DESFOR f WHERE f.CODTIP = '02' AND f.AUDESP_NUMERO IS NOT NULL ORDER BY f.CODIF), 'F' FROM CONTRATOS c "
        "WHERE ") + contratos + QStringLiteral(
        " AND EXISTS (SELECT 1 FROM DESFOR f WHERE f.CODTIP = '02' AND f.AUDESP_NUMERO IS NOT NULL) "
        "AND NOT EXISTS (SELECT 1 FROM CONTRATOS_RESPONSAVEL x WHERE x.NUMERO = c.CODIGO)"));
    // Read right before the insert, so the new numbers start after whatever events have been
    // written so far.
    const auto m = db.consulta(QStringLiteral("SELECT COALESCE(MAX(CODEVENTO), 0) FROM QORVA_EVENTO"));
    // The extract is published three days after signing. A contract gets at most one such event,
    // so its sequence is simply the highest so far plus 1, with no count within the contract as
    // alteracoesContratoLicitacon needs.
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
    // Needs the PUC events inserted just before. The file is bound in the select list, so the
    // document is complete in one statement and the separate update used for the procurement
    // documents is not needed. The check on both columns again prevents a second document for an
    // event.
    db.executa({QStringLiteral(
                    "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TITULO, TPARQDIGITAL, ARQDIGITAL) "
                    "SELECT e.CODEVENTO, e.CODEVENTO, 'DOE', 'EXTRATO DO CONTRATO ' || e.CONTRATO, 'pdf', ? "
                    "FROM QORVA_EVENTO e WHERE e.TIPO = 'C' AND e.TIPO_EVENTO = 'PUC' AND NOT EXISTS (SELECT 1 "
                    "FROM QORVA_DOCUMENTO d WHERE d.CODDOCUMENTO = e.CODEVENTO OR d.CODEVENTO = e.CODEVENTO)"),
                {pdf}});
}

} // namespace qorva::datagen::detail
