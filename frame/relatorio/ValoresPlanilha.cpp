/*
 * Replaces the values of chosen numeric cells in one worksheet of a zip package already on disk.
 * TrocaValoresDaFolha reads the whole package into memory, leMembros splits it into members that
 * stay compressed, and the one named by entrada is inflated, edited by trocaNaFolha and deflated
 * again before montaZip lays everything out anew. Other members keep their compressed bytes, CRC
 * and times. The helpers signal failure with an empty optional, which TrocaValoresDaFolha turns
 * into a message.
 */
#include "ValoresPlanilha.h"

#include <QFile>

#include <zlib.h>

#include <vector>

namespace qorva::relatorio {

namespace {

// The quint8 casts matter where char is signed: a byte of 0x80 or more would widen to a negative
// int and fill the upper bits. p + 1 must lie inside b.
quint16 le16(const QByteArray &b, qsizetype p)
{
    return static_cast<quint16>(static_cast<quint8>(b[p]) | (static_cast<quint8>(b[p + 1]) << 8));
}
quint32 le32(const QByteArray &b, qsizetype p)
{
    return static_cast<quint32>(le16(b, p)) | (static_cast<quint32>(le16(b, p + 2)) << 16);
}
void poe16(QByteArray &b, quint32 v)
{
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>((v >> 8) & 0xff));
}
void poe32(QByteArray &b, quint32 v)
{
    poe16(b, v & 0xffff);
    poe16(b, v >> 16);
}

// One member of the package, as its central directory describes it.
struct Membro {
    QByteArray nome;
    quint16 metodo = 0, hora = 0, data = 0, atributosInternos = 0;
    quint32 crc = 0, tamanho = 0, atributosExternos = 0;
    QByteArray dados; // compressed as stored
};

// Walks the central directory rather than the local headers, because a local header may hold zero
// sizes and CRC when the writer put them after the data. Any record that does not fit or lacks its
// signature gives up the whole package.
std::optional<std::vector<Membro>> leMembros(const QByteArray &zip)
{
    // The end record, found from the end (the package has no comment).
    qsizetype fim = zip.size() - 22;
    while (fim >= 0 && le32(zip, fim) != 0x06054b50)
        --fim;
    // Input shorter than the 22 bytes of an end record starts with fim negative, skips the search
    // and ends here too.
    if (fim < 0)
        return std::nullopt;
    const quint16 quantos = le16(zip, fim + 10);
    qsizetype p = le32(zip, fim + 16);
    std::vector<Membro> membros;
    for (quint16 i = 0; i < quantos; ++i) {
        if (p + 46 > fim || le32(zip, p) != 0x02014b50)
            return std::nullopt;
        Membro m;
        const quint16 flags = le16(zip, p + 8);
        m.metodo = le16(zip, p + 10);
        m.hora = le16(zip, p + 12);
        m.data = le16(zip, p + 14);
        m.crc = le32(zip, p + 16);
        const quint32 comprimido = le32(zip, p + 20);
        m.tamanho = le32(zip, p + 24);
        const quint16 nomeLen = le16(zip, p + 28), extraLen = le16(zip, p + 30), comentarioLen = le16(zip, p + 32);
        m.atributosInternos = le16(zip, p + 36);
        m.atributosExternos = le32(zip, p + 38);
        const qsizetype local = le32(zip, p + 42);
        m.nome = zip.mid(p + 46, nomeLen);
        // Encrypted or 64-bit members are not what the writer makes.
        if ((flags & 1) || comprimido == 0xffffffffu || m.tamanho == 0xffffffffu)
            return std::nullopt;
        if (local + 30 > zip.size() || le32(zip, local) != 0x04034b50)
            return std::nullopt;
        // The name and extra lengths are read again from the local header, since its extra field
        // may differ in length from the central one.
        const qsizetype inicio = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
        if (inicio + comprimido > zip.size())
            return std::nullopt;
        m.dados = zip.mid(inicio, comprimido);
        membros.push_back(std::move(m));
        // A record is 46 fixed bytes plus three variable parts: a 24-byte name with no extra field
        // or comment moves p by 70.
        p += 46 + nomeLen + extraLen + comentarioLen;
    }
    return membros;
}

std::optional<QByteArray> descomprime(const Membro &m)
{
    if (m.metodo == 0)
        return m.dados;
    if (m.metodo != 8)
        return std::nullopt;
    // The buffer has exactly the size the directory promises, so a single inflate call must reach
    // the end of the stream; a longer or shorter result is refused below.
    QByteArray saida(static_cast<qsizetype>(m.tamanho), Qt::Uninitialized);
    // Negative window bits select raw deflate, the form zip members use, without the zlib header
    // and checksum.
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m.dados.constData()));
    z.avail_in = static_cast<uInt>(m.dados.size());
    z.next_out = reinterpret_cast<Bytef *>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    const int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (r != Z_STREAM_END || z.total_out != m.tamanho)
        return std::nullopt;
    return saida;
}

std::optional<QByteArray> comprime(const QByteArray &texto)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound gives the largest possible result, so one call with Z_FINISH is enough; the
    // unused tail is cut off afterwards.
    QByteArray saida(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(texto.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(texto.constData()));
    z.avail_in = static_cast<uInt>(texto.size());
    z.next_out = reinterpret_cast<Bytef *>(saida.data());
    z.avail_out = static_cast<uInt>(saida.size());
    const int r = deflate(&z, Z_FINISH);
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        return std::nullopt;
    saida.truncate(static_cast<qsizetype>(z.total_out));
    return saida;
}

// The value of every listed numeric cell replaced by its text; cells of
// text ("t=" attribute) and unlisted ones are left as written.
QByteArray trocaNaFolha(const QByteArray &folha, const std::map<QByteArray, QByteArray> &valores)
{
    QByteArray saida;
    saida.reserve(folha.size());
    // p is the first byte of folha not yet copied to saida; whatever stops the loop, the rest from
    // p on is appended unchanged.
    qsizetype p = 0;
    static const QByteArray abre = "<c r=\"";
    while (true) {
        const qsizetype c = folha.indexOf(abre, p);
        if (c < 0)
            break;
        const qsizetype refFim = folha.indexOf('"', c + abre.size());
        const qsizetype tagFim = folha.indexOf('>', c);
        if (refFim < 0 || tagFim < 0)
            break;
        const QByteArray ref = folha.mid(c + abre.size(), refFim - c - abre.size());
        const auto it = valores.find(ref);
        static const QByteArray v = "<v>";
        // Also left alone are self-closing cells, which hold no value, and cells whose first child
        // is not the value element, such as a formula.
        if (it == valores.end() || folha[tagFim - 1] == '/' || folha.mid(c, tagFim - c).contains(" t=\"") ||
            folha.mid(tagFim + 1, v.size()) != v) {
            saida.append(folha.mid(p, tagFim + 1 - p));
            p = tagFim + 1;
            continue;
        }
        const qsizetype valor = tagFim + 1 + v.size();
        const qsizetype valorFim = folha.indexOf('<', valor);
        if (valorFim < 0)
            break;
        // Copies up to the start of the old number, adds the new text and resumes at the closing
        // tag: 9180788.880000001 listed as 9180788.88 loses only its digits, and the cell keeps
        // its style.
        saida.append(folha.mid(p, valor - p));
        saida.append(it->second);
        p = valorFim;
    }
    saida.append(folha.mid(p));
    return saida;
}

// Builds the local entries and the central directory side by side, then joins them, as the
// directory needs the offset of each entry.
QByteArray montaZip(const std::vector<Membro> &membros)
{
    QByteArray zip, central;
    for (const Membro &m : membros) {
        const quint32 local = static_cast<quint32>(zip.size());
        poe32(zip, 0x04034b50);
        poe16(zip, 20);
        // Flags are zero because the CRC and sizes are already known and stand in this header, so
        // no data descriptor follows the data.
        poe16(zip, 0);
        poe16(zip, m.metodo);
        poe16(zip, m.hora);
        poe16(zip, m.data);
        poe32(zip, m.crc);
        poe32(zip, static_cast<quint32>(m.dados.size()));
        poe32(zip, m.tamanho);
        poe16(zip, static_cast<quint32>(m.nome.size()));
        poe16(zip, 0);
        zip.append(m.nome);
        zip.append(m.dados);

        poe32(central, 0x02014b50);
        poe16(central, 20);
        poe16(central, 20);
        poe16(central, 0);
        poe16(central, m.metodo);
        poe16(central, m.hora);
        poe16(central, m.data);
        poe32(central, m.crc);
        poe32(central, static_cast<quint32>(m.dados.size()));
        poe32(central, m.tamanho);
        poe16(central, static_cast<quint32>(m.nome.size()));
        poe16(central, 0);
        poe16(central, 0);
        poe16(central, 0);
        poe16(central, m.atributosInternos);
        poe32(central, m.atributosExternos);
        poe32(central, local);
        central.append(m.nome);
    }
    const quint32 inicioCentral = static_cast<quint32>(zip.size());
    zip.append(central);
    poe32(zip, 0x06054b50);
    poe16(zip, 0);
    poe16(zip, 0);
    poe16(zip, static_cast<quint32>(membros.size()));
    poe16(zip, static_cast<quint32>(membros.size()));
    poe32(zip, static_cast<quint32>(central.size()));
    poe32(zip, inicioCentral);
    // With no comment the end record is 22 bytes long, where leMembros begins its search.
    poe16(zip, 0);
    return zip;
}

} // namespace

QByteArray ReferenciaCelula(std::uint32_t linha, std::uint16_t coluna)
{
    QByteArray letras;
    // Letters have no zero digit, hence the c - 1: column 27 starts as c = 28, gives B, then c = 1
    // gives A in front, making AB.
    for (int c = coluna + 1; c > 0; c = (c - 1) / 26)
        letras.prepend(static_cast<char>('A' + (c - 1) % 26));
    return letras + QByteArray::number(linha + 1);
}

std::optional<QString> TrocaValoresDaFolha(const QString &caminho, const QByteArray &entrada,
                                           const std::map<QByteArray, QByteArray> &valores)
{
    const QString ilegivel = QStringLiteral("A planilha gravada não pôde ser relida.");
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return ilegivel;
    const QByteArray zip = f.readAll();
    f.close();
    auto membros = leMembros(zip);
    if (!membros)
        return ilegivel;
    bool achou = false;
    for (Membro &m : *membros) {
        if (m.nome != entrada)
            continue;
        const auto folha = descomprime(m);
        if (!folha)
            return ilegivel;
        const QByteArray nova = trocaNaFolha(*folha, valores);
        const auto dados = comprime(nova);
        if (!dados)
            return ilegivel;
        // The member may have been stored uncompressed, so its method is set along with the data;
        // size and CRC describe the uncompressed text.
        m.metodo = 8;
        m.dados = *dados;
        m.tamanho = static_cast<quint32>(nova.size());
        m.crc = static_cast<quint32>(
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(nova.constData()), static_cast<uInt>(nova.size())));
        achou = true;
    }
    if (!achou)
        return ilegivel;
    const QByteArray novo = montaZip(*membros);
    // The first step that touches the file on disk. The flush is checked because write may only
    // have filled QFile's buffer.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(novo) != novo.size() || !f.flush())
        return QStringLiteral("A planilha não pôde ser gravada.");
    f.close();
    return std::nullopt;
}

} // namespace qorva::relatorio
