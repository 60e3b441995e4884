// The Japanese edition's guide texts.
#include "guide/GuideTexts.h"

namespace tsukimado {

namespace {

// Body lines beside a section label start with eight spaces so that the
// labels fit at the left; labels, body and example of one rectangle line up
// line by line.

// --- Chapter 10: the deck -----------------------------------------------------

constexpr const char* kAboutBody =
    "　株札（かぶふだ）は、一から十までの数を描いた四十枚の札で遊ぶ、\n"
    "古くから庶民に親しまれてきた遊び札です。花札に似た札の遊びですが、\n"
    "絵柄を合わせるのではなく、札の数の合計で勝ち負けを決める遊びです。\n"
    "\n"
    "　札の図柄は黒・白・赤の三色だけで描かれた幾何学模様で、飾りの\n"
    "少ない、簡素で力強い意匠が特徴です。一度見れば忘れられない姿です。\n"
    "\n"
    "　その手軽さから、かつては賭け事の道具として広まり、世間の評判\n"
    "は芳しいものではありませんでした。時代によっては札の製造や販売\n"
    "が禁じられたこともあります。それでも札遊びは各地に受け継がれました。\n"
    "\n"
    "　月窓は、株札の遊びを健全な娯楽として楽しみ、この伝統を後の世\n"
    "に残したいという思いから生まれました。遊び方を覚えたら、ぜひご\n"
    "家族で本物の札を手に取って遊んでみてください。きっと楽しめます。\n"
    "　このソフトの画面の見方と、マウスによる操作の仕方については、\n"
    "                    をご覧ください。いつでも読み返せます。\n"
    "";

constexpr const char* kDeckBody =
    "　株札は一から十までの数札が四枚ずつ、合わせて四十枚で\n"
    "一組です。札の数は下の図のように絵柄と漢数字で表します。";

// --- Chapter 11: operating the program and the guide ---------------------

constexpr const char* kControlsBody =
    "        この印は「選ぶ」の合図です。遊ぶゲームや\n"
    "        札を選ぶときに表示されます。印の付いた物を\n"
    "        クリックして選んでください。\n"
    "\n"
    "\n"
    "        点滅する二つのボタンは、二つのうち一つを\n"
    "        選ぶときに表示されます。選びたい方をクリック\n"
    "        してください。一つだけのこともあります。\n"
    "\n"
    "        そのほかのボタンはコンピュータの相手が使う\n"
    "        もので、自動的に押されます。表示されている\n"
    "        間は、そのままお待ちください。";

constexpr const char* kGuideBody =
    "        タイトルバーのこのボタンで、いつでもこの虎の巻を開けます。\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "        右上の四つの札で、遊び方の説明を開きます。\n"
    "        左から月窓、きんご、おいちょかぶ、指込です。\n"
    "\n"
    "\n"
    "        次頁の矢印で、説明の次の頁へ進みます。矢印は点滅します。\n"
    "\n"
    "\n"
    "        前頁の矢印で、説明の前の頁へ戻ります。最初の頁にはありません。\n"
    "\n"
    "        戻るボタンで、一つ前に見ていた説明へ戻ります。\n"
    "\n"
    "\n"
    "        進むボタンで、戻る前に見ていた説明へ再び進みます。\n"
    "\n"
    "\n"
    "\n"
    "";

// --- Page 0 of the three games: the dealer choice ---------------------------

constexpr const char* kDealerChoiceLabels =
    "使用札\n"
    "\n"
    "親決め\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "";

constexpr const char* kDealerChoiceBody =
    "        株札一組四十枚を使います。\n"
    "\n"
    "        十枚を伏せて並べ、各自一枚引きます。\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "        一番小さい数の人が親です。\n"
    "\n"
    "";

// Sits under the example cards: 七 under the seven, 三の勝ち under the three.

constexpr const char* kDealerChoiceExample =
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "                      七          三の勝ち";

// --- Chapter 20: Kingo ----------------------------------------------------------

constexpr const char* kKingoIntro =
    "　きんごとは十五のことで、札の合計を十五に近づけることから名付け\n"
    "られました。株札の遊びの中では、最も真剣勝負の趣が強い遊びです。";

constexpr const char* kKingoPlayLabels =
    "目的\n"
    "\n"
    "遊び方\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "";

constexpr const char* kKingoPlayBody =
    "        札の合計を十五に近づけ、親より十五に近ければ勝ちです。\n"
    "\n"
    "        親は子と自分に一枚ずつ札を配ります。子は親の右隣から\n"
    "        順に、一枚ずつ札をもらって合計を十二から十五にします。\n"
    "        合計が十五を超えると「ブタ」で負けになります。\n"
    "        合計が十二以上になれば、そこで止めることができます。\n"
    "        ちょうど十五になったら「きんご」と宣言して止めます。\n"
    "\n"
    "        子が全員止めたら、最後に親が札を引きます。親は二枚目\n"
    "        の札を引いたところで、ブタになった子とだけ先に勝負を\n"
    "        つけ、残りの子を相手にさらに札を引くことができます。\n"
    "        十二に届かないうちは、止めずに札をもらい続けます。\n"
    "        きんごを宣言した子は、それ以上札をもらいません。\n"
    "\n"
    "        勝負はいつも親と子の一対一で、子同士は勝負しません。\n"
    "        誰と先に勝負するかは、親が決めます。\n"
    "\n"
    "";

constexpr const char* kKingoScoreLabels =
    "点数の計算\n"
    "\n"
    "親の役\n"
    "\n"
    "\n"
    "子の役\n"
    "\n"
    "\n"
    "親子の役\n"
    "\n"
    "\n"
    "計算方法\n"
    "\n"
    "\n"
    "\n"
    "";

constexpr const char* kKingoScoreBody =
    "        役ができると、札の合計に関係なく勝負が決まります。\n"
    "\n"
    "        親の二枚の札が四と一（シッピン）、九と一（クッピン）\n"
    "        のときは、子に役がなければ親の勝ちです。\n"
    "\n"
    "        子の五枚の札が全て五以下（五下五枚）、または同じ数の\n"
    "        三枚（アラシ）のときは、十五に勝ちます。\n"
    "\n"
    "        二枚で十六（一旦十六）は親にも子にも役になり、十五に\n"
    "        勝ちますが、アラシには負けます。\n"
    "\n"
    "        十五に近い方が勝ち、十五より下の同点は親の勝ちです。\n"
    "        子は勝てば賭け点をもらい、負ければ賭け点を払います。\n"
    "        子のアラシは二倍、十五と一旦十六は三倍をもらえます。\n"
    "        親が勝ったときに受け取るのは、いつも賭け点だけです。";

// --- Chapter 30: Oicho-Kabu ---------------------------------------------------

constexpr const char* kOichoIntro =
    "　おいちょかぶの名は、遊びの中で八を「おいちょ」、九を「かぶ」と\n"
    "呼ぶことから来ています。株札の遊びの中で最も広く親しまれ、今も\n"
    "遊ばれている代表的な遊びです。";

constexpr const char* kOichoPlayLabels =
    "目的\n"
    "\n"
    "\n"
    "遊び方\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "";

constexpr const char* kOichoPlayBody =
    "        二枚または三枚の札の合計の一の位を九に近づけ、親より\n"
    "        九に近ければ勝ちです。\n"
    "\n"
    "        親は場に四枚の札を表向きに並べ、子はその中から好きな\n"
    "        札を選んで点を賭けます。親は自分の札を一番上から、\n"
    "        上から三枚目（三丁ぎらい）、または一番下（なめ）から\n"
    "        伏せて取ります。次に場の札の下に一枚ずつ伏せて配り\n"
    "        ます。合計の一の位だけを数え、十は零と同じです。\n"
    "        一の位が九なら「カブ」、八なら「オイチョ」と呼びます。\n"
    "        子は三枚目の札をもらうか「こい（もう一枚）」「シモ\n"
    "        （いらない）」と答えます。ただし、合計が七以上のときは\n"
    "        「七ケン引きなし」で三枚目はもらえず、三以下のときは\n"
    "        「三太は引き」で必ずもらいます。四から六のときは、\n"
    "        もらうかどうかを子が自分で決めます。三枚目の札は\n"
    "        表向きに配られ、同じ場に賭けた子は皆その札を使います。\n"
    "        一つの場には、子が何人でも賭けることができます。\n"
    "\n"
    "\n"
    "\n"
    "";

constexpr const char* kOichoMoreLabels =
    "遊び方\n"
    "(続き)\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "";

constexpr const char* kOichoMoreBody =
    "        親は二枚目の札を取って自分の札を確かめます。\n"
    "        勝てる相手の子がいれば、その子とだけ先に勝負をつける\n"
    "        ことができます。または三枚目の札を引いてから、残り\n"
    "        の子全員と勝負します。";

constexpr const char* kOichoScoreLabels =
    "点数の計算\n"
    "\n"
    "親の役\n"
    "\n"
    "\n"
    "子の役\n"
    "\n"
    "計算方法\n"
    "\n"
    "\n"
    "\n"
    "";

constexpr const char* kOichoScoreBody =
    "        役ができると、札の合計に関係なく勝負が決まります。\n"
    "\n"
    "        親の二枚の札が四と一（シッピン）、九と一（クッピン）\n"
    "        のときは、子の九にも勝ちます。\n"
    "\n"
    "        子の三枚が同じ数（アラシ）なら、シッピンやクッピンにも勝ちます。\n"
    "\n"
    "        九に近い方が勝ち、九より下の同点は引き分けです。\n"
    "        子は勝てば賭け点をもらい、負ければ賭け点を払います。\n"
    "        アラシで勝ったときは三倍のやり取りになります。";

// --- Chapter 40: Sashikomi ------------------------------------------------------

constexpr const char* kSashikomiIntro =
    "　指込の名は、三枚の札のうち一枚を差し替えることから来ています。\n"
    "株札の遊びの中で最も簡単な遊びです。";

constexpr const char* kSashikomiPlayLabels =
    "目的\n"
    "\n"
    "\n"
    "遊び方\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "";

constexpr const char* kSashikomiPlayBody =
    "        三枚の札の合計の一の位を九に近づけ、親より九に近ければ\n"
    "        子の勝ちです。十は零と数えます。\n"
    "\n"
    "        親は子と自分に三枚ずつ札を伏せて配ります。子は配られた\n"
    "        札を見て、親の右隣から順に、手札の一枚を捨てて代わりの札\n"
    "        を一枚もらう「差し込み」ができます。もらう札の数は、\n"
    "        もらうまで分かりません。交換は一度だけで、今の札\n"
    "        で十分なら交換しなくてもかまいません。\n"
    "\n"
    "        子の交換が全員終わったら、最後に親が交換します。親は\n"
    "        交換の前に、今の札で勝てる子とだけ先に勝負をつけること\n"
    "        ができます。そのあと一枚を交換して、残りの子と勝負\n"
    "        します。勝負をつけた子は親の交換に関係ありません。\n"
    "\n"
    "        勝負はいつも親と子の一対一で、子同士は勝負しません。\n"
    "        一回の勝負が終わると、札を集め直して次の勝負に移ります。\n"
    "\n"
    "\n"
    "\n"
    "";

constexpr const char* kSashikomiScoreLabels =
    "点数の計算\n"
    "\n"
    "親の役\n"
    "\n"
    "\n"
    "子の役\n"
    "\n"
    "\n"
    "計算方法\n"
    "\n"
    "\n"
    "\n"
    "";

constexpr const char* kSashikomiScoreBody =
    "        九に近いほど強い札です。\n"
    "\n"
    "        親の役はありません。\n"
    "\n"
    "\n"
    "        子の役もありません。\n"
    "\n"
    "\n"
    "        九に近い方が勝ち、同点は親の勝ちです。\n"
    "        子は勝てば賭け点をもらい、負ければ払います。";

}  // namespace

const GuideTexts kJapaneseGuideTexts{
    .tsukimado = {
        .title = "月窓 虎の巻",
        .aboutHeading = "月窓の解説",
        .aboutBody = kAboutBody,
        .aboutLink = "「ゲームの操作方法」",
        .deckHeading = "月窓の構成",
        .deckBody = kDeckBody,
        .deckNumbers = {},
        .controlsHeading = "ゲームの操作方法",
        .controlsBody = kControlsBody,
        .guideHeading = "虎の巻の操作方法",
        .guideBody = kGuideBody,
    },
    .dealerChoice = {
        .labels = kDealerChoiceLabels,
        .body = kDealerChoiceBody,
        .example = kDealerChoiceExample,
    },
    .kingo = {
        .title = "きんご 虎の巻",
        .heading = "きんごの進め方",
        .playHeading = "きんごの進め方",
        .intro = kKingoIntro,
        .playLabels = kKingoPlayLabels,
        .playBody = kKingoPlayBody,
        .moreLabels = nullptr,
        .moreBody = nullptr,
        .scoreLabels = kKingoScoreLabels,
        .scoreBody = kKingoScoreBody,
    },
    .oichoKabu = {
        .title = "おいちょ虎の巻",
        .heading = "おいちょかぶの進め方",
        .playHeading = "おいちょかぶ進め方",
        .intro = kOichoIntro,
        .playLabels = kOichoPlayLabels,
        .playBody = kOichoPlayBody,
        .moreLabels = kOichoMoreLabels,
        .moreBody = kOichoMoreBody,
        .scoreLabels = kOichoScoreLabels,
        .scoreBody = kOichoScoreBody,
    },
    .sashikomi = {
        .title = "指込 虎の巻",
        .heading = "指込の進め方",
        .playHeading = "指込の進め方",
        .intro = kSashikomiIntro,
        .playLabels = kSashikomiPlayLabels,
        .playBody = kSashikomiPlayBody,
        .moreLabels = nullptr,
        .moreBody = nullptr,
        .scoreLabels = kSashikomiScoreLabels,
        .scoreBody = kSashikomiScoreBody,
    },
    .glossary = {},
};

}  // namespace tsukimado
