// The one-file quiz: the site's pages in one page. The words, controls and
// rules are those of main.html, Quiz.html, score.html, end.html and the
// judging in data.js, the rules themselves from quiz-rules.js. Where the site
// leans on frames and page loads, the engine keeps one state and redraws one
// view.
(function(){
var state={trueA:0,falseA:0,tf:-1,t_ans:"",start_t:0,used:[]};
var pool=null,qN=-1,Dom=[],kaitou_F=1,countdown=null,timer=null;
window.score=state;
function view(){return document.getElementById("main");}
function image(name){return Object.prototype.hasOwnProperty.call(offlineImages,name)?offlineImages[name]:name;}
function attribute(text){return String(text).replace(/&/g,"&amp;").replace(/'/g,"&#39;").replace(/"/g,"&quot;").replace(/</g,"&lt;");}
function answered(){return state.trueA+state.falseA;}
// data.js holds its settings as numbers; one edited by hand may quote them.
function timed(){return Number(timeC)===1;}
function stopTimer(){if(timer!==null){clearInterval(timer);timer=null;}if(countdown)countdown.stop();}
function show(name,html){
  stopTimer();
  document.body.setAttribute("data-view",name);
  view().innerHTML=html;
  window.scrollTo(0,0);
}
function showScore(){
  var f=document.scoreN;
  f.seikai.value=state.trueA;
  f.huseikai.value=state.falseA;
  f.ritu.value=QuizRules.rate(state.trueA,answered());
}
function framed(inner,width){
  return "<CENTER><TABLE class='sheet' width="+width+"><TR BGCOLOR='#FFFFFF'><TD BGCOLOR='#FFFFFF' ALIGN='center'>"+
    "<TABLE class='inner' width=85%><TR BGCOLOR='#FFFFFF'><TD BGCOLOR='#FFFFFF'><BR>"+inner+"</TD></TR></TABLE></TD></TR></TABLE></CENTER>";
}
// A page that embeds the quiz (a learning platform's package) listens
// through window.quizListener; the quiz plays the same without one, and a
// listener's fault never stops it.
function tell(name,detail){
  var listener=window.quizListener;
  if(!listener||typeof listener[name]!=="function")return;
  try{listener[name](detail);}catch(e){}
}
function backLink(text){return "<A HREF='"+attribute(B_pass)+"' target='_self'>"+text+"</A>";}

function startView(){
  stopTimer();
  kaitou_F=1;
  state.trueA=state.falseA=0;
  state.tf=-1;
  state.t_ans="";
  state.used=[];
  pool=new QuizRules.Pool(Qz.length,Math.random);
  showScore();
  var html="<CENTER><BR>注意：クイズ中にブラウザのリロードボタンを押すと、初期化されます。<BR>"+
    "またブラウザの「戻る」ボタンは使用しないで下さい。<BR><BR>"+
    "＊変な状態になってしまった場合は「やり直し」をクリックして下さい。<BR><BR>"+
    "++++++クイズ設定++++++<BR><BR>"+
    "問題数： <B>"+EndQ_N+"</B>　問"+
    "<BR><BR>時間制限　"+(timed()?"<B>あり</B><BR>(制限時間：1問<B>"+Max_T+"</B>秒)":"<B>なし</B>")+
    "<BR><BR>+++++++++++++++++++++<BR><BR>"+
    "<A HREF='#' id='start'>クイズの開始</A><BR><BR>"+backLink("もどる")+"</CENTER><BR><BR>"+
    "<TABLE width=100%><TR><TD ALIGN='right'>"+offlineTitle+"</TD></TR></TABLE>";
  show("start",html);
  document.getElementById("start").onclick=function(e){
    e.preventDefault();
    state.start_t=new Date().getTime();
    questionView();
  };
}

function report(){
  if(Number(ans)===0){
    if(state.tf===0)return "<B><FONT SIZE='6' COLOR='#FF0000'>×</B>　不正解　</FONT>正解は　<FONT COLOR='#FF0000'>"+state.t_ans+"</FONT><BR><BR>";
    if(state.tf===1)return "<B><FONT SIZE='6' COLOR='#0000FF'>○</B>　正解</FONT><BR><BR>";
  }else if(Number(ans)===1){
    if(state.tf===0)return "<B><FONT SIZE='6' COLOR='#FF0000'>×</B>　不正解</FONT><BR><BR>";
    if(state.tf===1)return "<B><FONT SIZE='6' COLOR='#0000FF'>○</B>　正解</FONT><BR><BR>";
  }
  return "";
}

function questionView(){
  if(answered()>=EndQ_N)return resultView();
  qN=pool.draw();
  state.used[answered()]=qN;
  Dom=Ans[qN].length>1?QuizRules.shuffled(Ans[qN].length,Math.random):[0];
  window.qN=qN;
  window.Dom=Dom.slice();
  kaitou_F=0;
  var html=report()+"第 "+(answered()+1)+" 問<BR><BR>"+Qz[qN]+"<BR><BR>";
  if(Ans[qN].length===1){
    html+="　<INPUT TYPE='text' VALUE='' NAME='ansF' aria-label='解答'>　<INPUT TYPE='button' VALUE='解答' data-choice='-1'><BR><BR>";
  }else{
    for(var i=0;i<Ans[qN].length;i++){
      html+="　"+(i+1)+".　<INPUT TYPE='button' VALUE='解答' data-choice='"+Dom[i]+"'>　"+Ans[qN][Dom[i]]+"<BR><BR>";
    }
    html+="<BR>";
  }
  if(timed()){
    html+="<B><FONT COLOR='#FF0000'>残り時間</FONT></B><BR><BR>　";
    for(var k=0;k<Max_T;k++)html+="<IMG SRC='"+attribute(image(imgN))+"' NAME='ctImg"+k+"' alt=''>";
    html+="<BR><BR><BR>";
  }
  show("question",framed("<form name='mainF' onsubmit='return false'>"+html+"</form>","60%"));
  var buttons=view().querySelectorAll("input[type=button]");
  for(var b=0;b<buttons.length;b++){
    buttons[b].onclick=function(){kaitou(Number(this.getAttribute("data-choice")));};
  }
  var field=document.mainF.ansF;
  if(field){
    field.onkeydown=function(e){if(e.key==="Enter"){e.preventDefault();kaitou(QuizRules.WRITTEN);}};
  }
  if(timed()){
    countdown=new QuizRules.Countdown(Max_T,spent,function(){kaitou(QuizRules.TIME_OUT);});
    timer=setInterval(countdown.tick,1000);
  }
}

// The image of the second just gone turns to the spent one.
function spent(left){
  var img=view().querySelector("img[name='ctImg"+left+"']");
  if(img)img.src=image(imgN2);
}

// One answer per question: a double click, or a click with the time-out,
// counts once. x is the choice's place in the question (0 is right), -1 the
// written answer and -2 the time running out.
function kaitou(x){
  if(kaitou_F===1)return;
  kaitou_F=1;
  stopTimer();
  hantei(x);
}

function hantei(x){
  var written=Ans[qN].length===1;
  var typed=x===QuizRules.WRITTEN?document.mainF.ansF.value:"";
  var right=QuizRules.isRight(x,typed,Ans[qN][0]);
  tell("answered",{question:qN,written:written,choice:x,typed:typed,right:right,correct:Ans[qN][0]});
  if(right){
    state.trueA++;
    state.tf=1;
  }else{
    state.falseA++;
    state.tf=0;
    state.t_ans=Ans[qN][0];
  }
  showScore();
  if(answered()>=EndQ_N)resultView();
  else questionView();
}

function resultView(){
  if(answered()===0)return startView();
  var x=state.trueA/answered()*10;
  var i,html=report();
  var blue=function(){return "<FONT COLOR='#8080FF'>"+tM+"</FONT>";};
  var pink=function(){return "<FONT COLOR='#FF80FF'>"+tM+"</FONT>";};
  html+="　-----おつかれさまでした。<BR><BR><CENTER>----貴方の最終スコア----<BR><BR>全 <B>"+answered()+"</B> 問中<BR></CENTER><BR>正解数： <B>"+state.trueA+"</B>　問<BR><BR>";
  for(i=0;i<state.trueA;i++)html+=blue();
  for(i=0;i<state.falseA;i++)html+=fM;
  html+="<BR><BR>不正解数： <B>"+state.falseA+"</B>　問<BR><BR>";
  for(i=0;i<state.falseA;i++)html+=pink();
  for(i=0;i<state.trueA;i++)html+=fM;
  html+="<BR><BR>正解率： <B>"+x*10+"</B> ％<BR><BR>";
  for(i=0;i<Math.round(x);i++)html+=blue();
  for(i=0;i<10-Math.round(x);i++)html+=pink();
  html+="<BR><BR>所要時間：　<B>"+(new Date().getTime()-state.start_t)/1000+"</B>　秒";
  html+="<BR><BR>"+msg;
  html+=comment[QuizRules.rank(state.trueA,answered())]+msg2;
  html+="<BR><BR><BR><CENTER><A HREF='#' id='again'>もう１回！</A>　／　"+backLink("もうやめる")+"<BR><BR><BR></CENTER>";
  show("result",framed(html,"60%"));
  tell("finished",{right:state.trueA,wrong:state.falseA});
  document.getElementById("again").onclick=function(e){e.preventDefault();startView();};
}

window.addEventListener("load",function(){
  document.getElementById("yarinaoshi").onclick=function(e){e.preventDefault();startView();};
  startView();
});
})();
